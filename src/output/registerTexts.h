/*
 * Supplies the wording of the salary transfer register: its title, page, date and column labels,
 * the total and signature lines, and the prompts and messages for saving it as PDF. Being inline,
 * each text is one object however many sources include the header.
 */
#pragma once

#include <QString>

// The printed register's own texts, shared by the report and its tests.
namespace RegisterTexts {
inline const QString previewCaption = QStringLiteral("預覽列印");
// The runs of spaces here and in the column headings are part of the printed text.
inline const QString title = QStringLiteral("委託長衡商銀    薪資轉帳清冊");
inline const QString pageLabel = QStringLiteral("頁數：");
// The page number goes between this and pageAfter, as in 第 3 頁.
inline const QString pageBefore = QStringLiteral("第");
inline const QString pageAfter = QStringLiteral("頁");
inline const QString transferDate = QStringLiteral("轉帳日期：");
inline const QString printDate = QStringLiteral("製表日期：");
inline const QString headingId = QStringLiteral("員 工 編 號");
inline const QString headingName = QStringLiteral("姓              名");
inline const QString headingAccount = QStringLiteral("帳              號");
inline const QString headingAmount = QStringLiteral("金               額");
inline const QString headingMemo = QStringLiteral("摘                 要");
inline const QString totalLabel = QStringLiteral("合計：");
// Follows a head count.
inline const QString persons = QStringLiteral("人");
inline const QString signature = QStringLiteral("委託單位簽章：");
// Tells the user to check the single amounts when their sum is out of range.
inline const QString totalOverflow = QStringLiteral("清冊的合計金額超出可計算的範圍，請檢查各筆金額。");

// Saving the register as PDF from the preview.
inline const QString savePdf = QStringLiteral("存成 PDF");
inline const QString pdfFolderTitle = QStringLiteral("請選取 PDF 存檔路徑");
inline const QString pdfNamePrompt = QStringLiteral("請輸入 PDF 檔名");
inline const QString pdfDefaultName = QStringLiteral("薪資轉帳清冊.pdf");
// A question the clerk can answer, whereas pdfExists below states a refusal.
inline const QString pdfOverwrite = QStringLiteral("檔案已存在，是否要覆蓋?");
// The batch tool's refusal, %1 the file.
inline const QString pdfExists = QStringLiteral("檔案 %1 已存在；要覆蓋請加上 --overwrite。");
// %1 the file's path.
inline const QString pdfSaved = QStringLiteral("PDF 檔已存檔：%1");
}
