#pragma once

#include <QString>

// What a copy of a company to another store reports; the copy has then
// been rolled back and the target holds nothing of it.
namespace CopyTexts {
// %1 the table, %2 its rows.
inline const QString tableMissing = QStringLiteral("目的地沒有資料表 %1，無法複製其中的 %2 筆資料。");
// %1 the table, %2 the engine's text.
inline const QString rowsRefused = QStringLiteral("複製資料表 %1 失敗：%2");
// %1 the table, %2 the source's figures, %3 the target's.
inline const QString figuresDiffer = QStringLiteral("資料表 %1 複製後核對不符：來源 %2，目的地 %3。");
// %1 rows; a column and its total follow.
inline const QString rows = QStringLiteral("%1 筆");
inline const QString total = QStringLiteral("%1 合計 %2");
}
