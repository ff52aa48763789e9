/*
 * Holds the help texts of the batch tool as one hash from command name to summary, arguments and
 * example, and looks names up in it. Argument blocks shared by several commands are constants
 * spliced in with +, so their wording changes in one place. table() builds the hash on its first
 * call, and commandHelp() copies a single entry out. The hash is separate from the command lists
 * that the add...Commands functions fill, so a command added or changed there needs its entry
 * edited here too.
 */
#include "app/cli/CommandHelp.h"

#include <QHash>

namespace {

// Each shared block starts with two spaces and ends with a newline, so blocks can be joined in any
// order; without the newline two arguments would run together on one line. Names are padded so
// that the description starts after 13 characters: here 2 spaces, 6 letters and 5 spaces.
const QString kFileno = QStringLiteral("  FILENO     轉帳檔號，十位數字（如 2612210001）\n");
// Serves the commands that take a current or a history number, while FILENO above names current
// files only. The padding is 2 + 3 + 8, again 13.
const QString kKey = QStringLiteral("  KEY        轉帳檔號或歷史檔號，十位數字\n");
// This --force concerns files whose disk has already been written. The employee commands use the
// same flag for another question, worded in kStillPaid, so the two blocks must not be exchanged.
const QString kForce = QStringLiteral("  --force    已製作磁片的檔案也照改（改後須重新製作磁片）\n");
// Shared by history and by the --range form of delete-history. The dates are parsed by
// HistoryDate::parse, so this wording has to follow what that accepts.
const QString kRange = QStringLiteral("  FROM TO    日期範圍的首尾兩天，YYYY-MM-DD 或 YYYY/M/D\n");
// Employees leaving the list while a current file still pays them.
const QString kStillPaid = QStringLiteral("  --force    仍在未截止的轉帳檔中有金額的員工也移除（那些檔案之後無法製作磁片）\n");
// The four names listed are the ones a user may give to --format, and auto is what listFormat()
// falls back on when the option is left out. Continuation lines are indented by 13 spaces to stay
// under the description column.
const QString kFormat = QStringLiteral(
    "  --format   auto（預設：有 UTF-8 BOM 的當 UTF-8，其餘當 Big5）、big5（Big5 TAB 分隔）、\n"
    "             utf8（UTF-8 TAB 分隔）或 csv（UTF-8 CSV）\n"
    "  FILE       名單檔；- 表示標準輸入。每行：員工編號、姓名、帳號；UTF-8 與 CSV 的第一行\n"
    "             若是標題（帳號、acno 或 account）即略過\n");
// The longer option name pushes its description to 15 characters instead of 13. Only register
// splices this block in; disk-file and export-sheet word their own line for the flag.
const QString kOverwrite = QStringLiteral("  --overwrite  輸出檔已存在時覆蓋它\n");

// The hash is a function-local static, so it is built once, on the first lookup, and a run that
// asks for no help doesn't pay for it. By then the constants above are initialised, as long as no
// static initialiser in another source file calls commandHelp(). The returned reference stays
// valid until the program ends.
const QHash<QString, CommandHelp>& table()
{
    static const QHash<QString, CommandHelp> help{
        {u"init"_qs,
         {u"建立程式資料夾：範本資料庫、公司登錄檔、第一家公司的資料庫與說明檔；已有的檔案不覆蓋，已是程式資料夾的只補上新版的資料表。"_qs,
          u"  --name NAME      第一家公司的名稱（預設「範例公司」）；已是程式資料夾時不接受\n"
          "  --server SERVICE  公司放在這個 PostgreSQL 服務（libpq service）上\n"_qs,
          u"ravarivo-cli --folder ~/pay init --name 範例公司"_qs}},
        {u"check-account"_qs,
         {u"檢查帳號：每個號碼印一行 accepted 或 refused；有被拒的結束代碼為 1。"_qs,
          u"  NUMBER...  一個或多個十位數字的帳號\n"_qs, u"ravarivo-cli check-account 1234567893"_qs}},
        {u"companies"_qs, {u"列出登錄檔裡的公司：序號與名稱。"_qs, QString(), u"ravarivo-cli companies"_qs}},
        {u"company"_qs,
         {u"印出一家公司的資料：名稱、地址、電話、備註（換行寫成 \\n）。"_qs, u"  N  公司序號\n"_qs,
          u"ravarivo-cli company 0"_qs}},
        {u"set-company"_qs,
         {u"修改一家公司的資料；沒給的欄位不變。值裡的換行寫成 \\n，反斜線寫成 \\\\。"_qs,
          u"  N              公司序號\n"
          "  --name NAME    公司名稱\n"
          "  --addr ADDR    地址\n"
          "  --tel TEL      電話\n"
          "  --memo MEMO    備註\n"_qs,
          u"ravarivo-cli set-company 0 --tel 02-2345-6789"_qs}},
        {u"add-company"_qs,
         {u"新增一家公司（資料庫由範本複製），印出它的序號。"_qs, u"  --name NAME  公司名稱\n"_qs,
          u"ravarivo-cli add-company --name 新公司"_qs}},
        {u"remove-company"_qs,
         {u"移除一家公司；後面的公司序號各減一。"_qs, u"  N  公司序號\n"_qs, u"ravarivo-cli remove-company 2"_qs}},
        {u"migrate"_qs,
         {u"把資料夾裡的公司搬到 PostgreSQL 伺服器，或搬回資料夾；每個資料表複製後核對筆數與合計。"_qs,
          u"  --to-server SERVICE  搬到這個 libpq service（伺服器上還沒有公司）\n"
          "  --to-folder          從伺服器搬回資料夾\n"_qs,
          u"ravarivo-cli migrate --to-server office"_qs}},
        {u"employees"_qs, {u"列出員工：編號、姓名、帳號。"_qs, QString(), u"ravarivo-cli employees"_qs}},
        {u"add-employee"_qs,
         {u"新增一位員工，檢查與新增員工視窗相同。"_qs,
          u"  ID    員工編號（最多十個字）\n"
          "  NAME  姓名\n"
          "  ACNO  帳號，十位數字\n"_qs,
          u"ravarivo-cli add-employee A001 王小明 1234567893"_qs}},
        {u"delete-employee"_qs,
         {u"刪除一位員工。"_qs, u"  ID         員工編號\n"_qs + kStillPaid, u"ravarivo-cli delete-employee A001"_qs}},
        {u"delete-employees"_qs, {u"刪除全部員工。"_qs, kStillPaid, u"ravarivo-cli delete-employees"_qs}},
        {u"export-employees"_qs,
         {u"把員工名單寫成 Big5 TAB 分隔的 DIR/EmpData.csv，印出檔名。"_qs,
          u"  DIR  輸出的資料夾；- 表示寫到標準輸出\n"_qs, u"ravarivo-cli export-employees - > 名單.txt"_qs}},
        {u"import-employees"_qs,
         {u"以名單檔取代全部員工；有任何一行不對就不變更，印出匯入的人數。"_qs, kFormat + kStillPaid,
          u"ravarivo-cli import-employees --format csv 名單.csv"_qs}},
        {u"check-list"_qs,
         {u"只檢查名單檔的帳號，不匯入：每個不對的帳號印一行（行號、編號、帳號、原因），有就結束代碼 1。"_qs, kFormat,
          u"iconv -f utf-8 -t big5 名單.txt | ravarivo-cli check-list -"_qs}},
        {u"files"_qs,
         {u"列出未截止的轉帳檔：檔號、說明、狀態（draft、written、modified）與最後製作磁片的日子。"_qs, QString(),
          u"ravarivo-cli files"_qs}},
        {u"history-files"_qs,
         {u"列出已截止的歷史檔：檔號、日期、說明、狀態與最後製作磁片的日子。"_qs, QString(),
          u"ravarivo-cli history-files"_qs}},
        {u"new-file"_qs,
         {u"以全部員工開一個新轉帳檔，印出檔號。"_qs,
          u"  DESC  說明\n"
          "  MEMO  每筆的備註\n"_qs,
          u"ravarivo-cli new-file 十二月薪資 十二月薪資"_qs}},
        {u"copy-file"_qs,
         {u"複製一個轉帳檔或歷史檔成新的轉帳檔，印出新檔號。"_qs,
          kKey
              + u"  --history  KEY 是歷史檔\n"
                "  --desc D   新檔的說明\n"
                "  --memo M   每筆的新備註（預設沿用）\n"_qs,
          u"ravarivo-cli copy-file 2611250001 --history --desc 十二月薪資"_qs}},
        {u"entries"_qs,
         {u"列出轉帳檔的明細：序號、編號、姓名、帳號、金額、備註，最後是 total。"_qs, kFileno,
          u"ravarivo-cli entries 2612210001"_qs}},
        {u"add-entry"_qs,
         {u"在轉帳檔加一筆，印出序號。"_qs,
          kFileno
              + u"  ID         員工編號\n"
                "  AMOUNT     金額，整數元\n"
                "  MEMO       備註\n"_qs
              + kForce,
          u"ravarivo-cli add-entry 2612210001 A001 36500 獎金"_qs}},
        {u"set-entry"_qs,
         {u"修改一筆的金額或備註（同格子裡的修改）。"_qs,
          kFileno
              + u"  SEQNO      序號，五位數字\n"
                "  --amount A 新金額\n"
                "  --memo M   新備註\n"_qs
              + kForce,
          u"ravarivo-cli set-entry 2612210001 00001 --amount 36500"_qs}},
        {u"delete-entry"_qs,
         {u"刪除轉帳檔的一筆。"_qs, kFileno + u"  SEQNO      序號\n"_qs + kForce,
          u"ravarivo-cli delete-entry 2612210001 00003"_qs}},
        {u"delete-file"_qs,
         {u"刪除整個轉帳檔。"_qs, kFileno + kForce, u"ravarivo-cli delete-file 2612210001"_qs}},
        {u"cut-off"_qs,
         {u"把轉帳檔截止成歷史檔，印出歷史檔號（沒有金額的檔案印 -）。"_qs, kFileno,
          u"ravarivo-cli cut-off 2612210001"_qs}},
        {u"history"_qs,
         {u"列出日期範圍內的歷史檔：日期、檔號、說明、合計，最後是 total。"_qs, kRange,
          u"ravarivo-cli history 2026/12/1 2026-12-31"_qs}},
        {u"history-entries"_qs,
         {u"列出一個歷史檔的明細：編號、姓名、帳號、金額、備註。"_qs, kKey,
          u"ravarivo-cli history-entries 2612210001"_qs}},
        {u"delete-history"_qs,
         {u"刪除一個歷史檔，或一段日期範圍內的全部歷史，印出刪除的筆數。"_qs,
          kKey + u"  --range    改刪 FROM 到 TO 的歷史\n"_qs + kRange,
          u"ravarivo-cli delete-history --range 2020/1/1 2020/12/31"_qs}},
        {u"disk-file"_qs,
         {u"製作轉帳磁片檔（Big5 定長），記錄它並留一份副本；已付過的檔案不做，除非 --again。"_qs,
          u"  --current|--history  KEY 是轉帳檔或歷史檔\n"
          "  KEY...     一個或多個檔號\n"
          "  --out PATH 磁片檔；- 表示寫到標準輸出\n"
          "  --overwrite  磁片檔已存在時覆蓋它\n"
          "  --again    同樣的資料已付過也照做\n"
          "  --reviewed 與上次磁片的差異已看過（差異印在標準錯誤）\n"_qs,
          u"ravarivo-cli disk-file --current 2612210001 --out /media/floppy/salary"_qs}},
        {u"disk-log"_qs,
         {u"列出做過的磁片檔，新的在前：時間、來源、檔號、筆數、總額、SHA-256、目的地（絕對路徑）、副本。"_qs,
          QString(), u"ravarivo-cli --json disk-log"_qs}},
        {u"resend-days"_qs,
         {u"印出或設定重複付款的檢查天數：這麼多天內付過同一帳號同一金額的磁片檔，disk-file 不做，除非 --again。"_qs,
          u"  DAYS  新的天數（整數）；省略時只印出現在的天數\n"_qs, u"ravarivo-cli resend-days 40"_qs}},
        {u"import-amounts"_qs,
         {u"以客戶的薪資表（.xlsx、CSV 或 TAB 文字，UTF-8 或 Big5，依標題讀欄位）填入轉帳檔的金額；有任何一行不對就不變更。"_qs,
          kFileno
              + u"  SHEET      薪資表檔案\n"
                "  --count N  客戶的人數合計，須相符\n"
                "  --total T  客戶的金額合計，須相符\n"
                "  --hash H   客戶的帳號檢查碼合計，須相符\n"
                "  --force    已製作磁片的檔案也照改\n"_qs,
          u"ravarivo-cli import-amounts 2612210001 十二月.xlsx --total 1250000"_qs}},
        {u"export-sheet"_qs,
         {u"把轉帳檔寫成待客戶填金額的薪資表（.xlsx）。"_qs, kFileno + u"  OUT.xlsx     輸出的薪資表\n  --overwrite  檔案已存在時覆蓋\n"_qs,
          u"ravarivo-cli export-sheet 2612210001 十二月.xlsx"_qs}},
        {u"register"_qs,
         {u"把轉帳清冊印成 PDF，印出行數、人數、總額與頁數。"_qs,
          u"  --current|--history  KEY 是轉帳檔或歷史檔\n"
          "  KEY        檔號\n"
          "  --pdf OUT  PDF 檔；- 表示寫到標準輸出\n"_qs
              + kOverwrite,
          u"ravarivo-cli register --current 2612210001 --pdf 清冊.pdf"_qs}},
        {u"audit"_qs,
         {u"列出誰在何時改了什麼（稽核紀錄），舊的在前。"_qs,
          u"  --from DATE  從這天起\n"
          "  --to DATE    到這天止\n"_qs,
          u"ravarivo-cli audit --from 2026-12-01"_qs}},
        {u"backup"_qs,
         {u"備份登錄檔與每家公司的資料庫（逐一核對），印出備份資料夾。"_qs,
          u"  DIR  放備份的資料夾（預設程式資料夾的 backup/）\n"_qs, u"ravarivo-cli backup /media/usb"_qs}},
        {u"backups"_qs,
         {u"列出備份：資料夾、時間、種類、公司數。"_qs, u"  DIR  放備份的資料夾（預設程式資料夾的 backup/）\n"_qs,
          u"ravarivo-cli backups"_qs}},
        {u"restore"_qs,
         {u"以一份備份取代現在的資料；取代前先把現狀備份起來，印出它的資料夾。"_qs,
          u"  --yes  確定要還原（批次工具不會詢問）\n"
          "  DIR    備份資料夾\n"_qs,
          u"ravarivo-cli restore --yes ~/pay/backup/20261221-101500"_qs}},
        {u"release"_qs,
         {u"覆核一個轉帳檔（或歷史檔），之後才能製作磁片；須是覆核人員，且不是最後修改它的人。印出覆核狀態。"_qs,
          u"  FILENO  轉帳檔號或歷史檔號，十位數字\n"_qs, u"ravarivo-cli release 2612210001"_qs}},
        {u"release-required"_qs,
         {u"印出或設定這家公司製作磁片前是否須經覆核（伺服器上預設 on，資料夾預設 off；伺服器上由管理人員設定）。"_qs,
          u"  on|off  要或不要覆核\n"_qs, u"ravarivo-cli release-required on"_qs}},
        {u"grant"_qs,
         {u"給伺服器上的登入帳號一家公司的權限（管理人員用）。"_qs,
          u"  USER     伺服器的登入帳號\n"
          "  COMPANY  公司序號\n"
          "  ROLE     clerk（製作）或 releaser（覆核）\n"_qs,
          u"ravarivo-cli grant wang 0 clerk"_qs}},
        {u"revoke"_qs,
         {u"取消登入帳號在一家公司的權限（管理人員用）。"_qs,
          u"  USER     伺服器的登入帳號\n"
          "  COMPANY  公司序號\n"
          "  ROLE     clerk（製作）或 releaser（覆核）\n"_qs,
          u"ravarivo-cli revoke wang 0 clerk"_qs}},
        {u"rights"_qs,
         {u"列出每家公司給了哪些登入帳號什麼權限（管理人員用）。"_qs, QString(), u"ravarivo-cli rights"_qs}},
    };
    return help;
}

} // namespace

// The name must match an entry exactly, including case, so "Files" finds nothing although "files"
// does. An empty result means only that no entry exists here; it doesn't tell a mistyped command
// from a real one whose help was never written. The result is a copy, cheap because QString shares
// its data.
std::optional<CommandHelp> commandHelp(const QString& name)
{
    // An iterator is used because value() would return a CommandHelp with three empty strings for
    // an unknown name, which looks like an entry.
    const auto found = table().constFind(name);
    // table() hands back the same object on both calls, so the two iterators can be compared.
    if (found == table().constEnd())
        return std::nullopt;
    // Dereferencing a QHash iterator gives the value alone, not a key and value pair.
    return *found;
}
