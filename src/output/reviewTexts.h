/*
 * Supplies the headings, detail lines and closing question of the comparison with the last bank
 * file; the markers %1 to %3 are filled in by the caller.
 */
#pragma once

#include <QString>

// The review of a run against the last bank file, as the clerk reads it.
namespace ReviewTexts {
inline const QString kHeading = QStringLiteral("與上次製作的磁片比較，下列各項請確認：");
inline const QString kNewEmployees = QStringLiteral("上次未付、此次新增的員工（%1 人）：");
inline const QString kGoneEmployees = QStringLiteral("上次有付、此次沒有的員工（%1 人）：");
inline const QString kAccountsChanged = QStringLiteral("帳號已變更（%1 人）：");
inline const QString kAmountsChanged = QStringLiteral("金額與上次差異過大（%1 人）：");
// The 6 and the 3 are plain text, so a change of that rule must be made here too.
inline const QString kAboveMedian = QStringLiteral("金額超過近 6 次中位數的 3 倍（%1 人）：");
inline const QString kTotalChanged = QStringLiteral("總金額與上次差異過大（%1）：");
// %1 the employee, %2 his name, %3 the figures.
inline const QString kLine = QStringLiteral("　%1 %2　%3");
inline const QString kFiguresOnly = QStringLiteral("　%1");
inline const QString kBeforeNow = QStringLiteral("%1 → %2");
inline const QString kMore = QStringLiteral("　……另有 %1 筆");
// With 30 of 45 lines shown, kMore would count 15.
inline constexpr qsizetype kLinesPerGroup = 30;
inline const QString kAskReviewed = QStringLiteral("\n\n已確認無誤，仍要製作磁片?");
inline const QString kReviewRefused = QStringLiteral("%1\n確認無誤後請加上 --reviewed。");
// No digit follows the last percent sign, so arg() leaves it alone.
inline const QString kPercentRefused = QStringLiteral("差異比例須為 %1 到 %2 之間的整數（%）。");
}
