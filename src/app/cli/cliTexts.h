/*
 * Holds the wording that the batch tool prints for usage errors, input and output failures and the
 * global help. The texts are templates whose %1 and %2 are filled with arg() where they are thrown
 * or printed, so a change of placeholders must be matched at each use. As inline variables they
 * can be defined in this header and still be one object each across the program.
 */
#pragma once

#include <QString>

// The batch tool's own texts: usage errors, the global help and the exit
// codes. Command and option names stay English, as a shell user types them.
namespace CliTexts {
inline const QString needsValue = QStringLiteral("選項 %1 缺少值");
// Both places are filled by one arg(a, b) call, which replaces them in a single pass. Chained
// calls could replace a "%2" inside the first value.
inline const QString oneOf = QStringLiteral("%1 與 %2 須指定其中一個");
inline const QString missingOption = QStringLiteral("缺少 %1 %2");
inline const QString missingArgument = QStringLiteral("缺少引數 %1");
inline const QString unknownOption = QStringLiteral("不認得的選項 %1");
inline const QString unexpectedArgument = QStringLiteral("多餘的引數 %1");
inline const QString unknownCommand = QStringLiteral("沒有 %1 這個指令");
inline const QString noCommand = QStringLiteral("缺少指令");
// %1 is the argument's name as typed, N or --company, and %2 the text given: "company x" fills in
// N and x.
inline const QString companyIndex = QStringLiteral("%1 要的是公司序號（0、1、2…），不是 %2");
inline const QString badDate = QStringLiteral("%1 要的是日期 YYYY-MM-DD（或 YYYY/M/D），不是 %2");
inline const QString headerOrJson = QStringLiteral("--header 與 --json 只能指定其中一個");
inline const QString badFormat = QStringLiteral("--format 是 auto、big5、utf8 或 csv 其中之一，不是 %1");
// %1 is a command's usage string; the global options stand before it because parseGlobals stops at
// the command's name.
inline const QString oneLineUsage = QStringLiteral("用法：ravarivo-cli [全域選項] %1");
inline const QString seeCommandHelp = QStringLiteral("請執行 ravarivo-cli %1 --help");
inline const QString seeHelp = QStringLiteral("請執行 ravarivo-cli --help");
inline const QString painterNotStarted = QStringLiteral("無法啟動 %1：%2");
inline const QString outputFailed = QStringLiteral("無法寫到標準輸出：%1");
inline const QString inputFailed = QStringLiteral("無法讀取標準輸入：%1");
inline const QString nameForLaidOut =
    QStringLiteral("%1 已是程式資料夾，--name 只用於新的資料夾；公司名稱請以 set-company N --name NAME 修改，"
                   "新公司以 add-company --name NAME 加入");
inline const QString wholeDays = QStringLiteral("DAYS 要的是天數（整數），不是 %1");
inline const QString emptyFolder = QStringLiteral("--folder 要的是資料夾，不是空字串");
// parseGlobals likewise doesn't take a lone "-" for an option.
inline const QString standardOutput = QStringLiteral("-");
// A registry that cannot be read is most often a folder never laid out.
inline const QString countUnreadable =
    QStringLiteral("公司數目無法讀取：%1\n這個資料夾還不是程式資料夾：請執行 ravarivo-cli --folder %2 init 建立它，"
                   "或以 --folder 指定已有的程式資料夾");

// %1 receives the lines that commandLines builds in main, each already ending in a line break. The
// exit codes listed at the end must agree with main: 2 for a UsageError, 3 for a SystemFailure, 1
// for other Failures.
inline const QString globalHelp = QStringLiteral(
    "用法：ravarivo-cli [全域選項] COMMAND [引數...]\n"
    "薪資轉帳登錄系統的批次工具：以與視窗相同的規則與訊息，\n"
    "處理一個程式資料夾裡的一家公司。\n"
    "\n"
    "全域選項（寫在指令之前，也可寫成 --name=value）：\n"
    "  --folder DIR       程式資料夾（預設依序為 RAVARIVO_FOLDER、執行檔所在且有 ravarivo.ini 的資料夾、\n"
    "                     ~/.local/share/ravarivo）\n"
    "  --company N        公司序號（預設 0）\n"
    "  --date DATE        指令作用的日子，YYYY-MM-DD 或 YYYY/M/D（預設今天）\n"
    "  --header           先印一行欄位名稱\n"
    "  --json             以一份 JSON 文件印出結果\n"
    "  -h, --help         印出本說明；ravarivo-cli COMMAND --help 印出一個指令的說明\n"
    "  --version          印出版本\n"
    "\n"
    "指令：\n"
    "%1"
    "\n"
    "標準輸入與輸出：\n"
    "  disk-file --out -、register --pdf - 與 export-employees - 把檔案寫到標準輸出；\n"
    "  import-employees - 與 check-list - 從標準輸入讀名單。\n"
    "\n"
    "日期：輸入時 YYYY-MM-DD 與 YYYY/M/D 都可以；輸出（文字與 JSON）一律是 YYYY-MM-DD，\n"
    "時間是 YYYY-MM-DDTHH:MM:SS。\n"
    "\n"
    "結束代碼：\n"
    "  0  完成\n"
    "  1  依規則拒絕（訊息在標準錯誤）\n"
    "  2  用法錯誤：指令、選項或引數不對\n"
    "  3  系統失敗：磁碟、資料庫或伺服器無法讀寫，稍後可再試\n");
}
