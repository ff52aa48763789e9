#pragma once

#include <QString>

// The printed register's own texts, shared by the report and its tests.
namespace RegisterTexts {
inline const QString previewCaption = QStringLiteral("預覽列印");
inline const QString title = QStringLiteral("委託長衡商銀    薪資轉帳清冊");
inline const QString pageLabel = QStringLiteral("頁數：");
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
inline const QString persons = QStringLiteral("人");
inline const QString signature = QStringLiteral("委託單位簽章：");
inline const QString errorTitle = QStringLiteral("錯誤");
inline const QString cannotWrite = QStringLiteral("無法寫入檔案 %1：%2");

// The faces the register names; font substitution maps them to the
// installed Ming and Kai faces.
inline const QString bodyFont = QStringLiteral("新細明體");
inline const QString titleFont = QStringLiteral("標楷體");
inline const QString pageLabelFont = QStringLiteral("Verdana");
}
