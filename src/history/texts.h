#pragma once

#include <QString>

// The history room's own texts, shown by its windows and checked by its tests.
namespace HistoryTexts {
inline const QString NoData = QStringLiteral("查無資料!!");
inline const QString EnterCorrectDate = QStringLiteral("請輸入正確日期");
inline const QString ModeName = QStringLiteral("歷史紀錄");
inline const QString RangeLabel = QStringLiteral("查詢範圍： %1 ～ %2");
inline const QString SummaryCaptions = QStringLiteral("日期;序號;說明;金額合計");
inline const QString DetailCaptions = QStringLiteral("員工編號;姓名;帳號;金額;摘要");

// frmQuery
inline const QString QueryCaption = QStringLiteral("查詢歷史紀錄");
inline const QString QueryStart = QStringLiteral("查詢起日：");
inline const QString QueryEnd = QStringLiteral("查詢迄日：");
inline const QString QueryButton = QStringLiteral("查詢");
inline const QString QueryCancel = QStringLiteral("取消");

// frmDelHis
inline const QString DeleteCaption = QStringLiteral("刪除歷史資料");
inline const QString DeleteSingle = QStringLiteral("單筆資料");
inline const QString DeleteSeveral = QStringLiteral("多筆資料");
inline const QString DeleteRange = QStringLiteral("日期區間：");
inline const QString DeleteTo = QStringLiteral("至");
inline const QString DeleteEnd = QStringLiteral("止");
inline const QString DeleteFormat = QStringLiteral("(日期格式為：YYYY/MM/DD  如：2002/12/23)");
inline const QString DeleteOK = QStringLiteral("確     定");
inline const QString DeleteCancel = QStringLiteral("取    消");
// The question before history goes: %1 the file's number; %1 the first
// day, %2 the last, %3 how many files, %4 their total.
inline const QString DeleteFileSure = QStringLiteral("確定刪除歷史檔案 %1 嗎? 刪除後無法復原。");
inline const QString DeleteRangeSure =
    QStringLiteral("確定刪除 %1 至 %2 的 %3 個歷史檔案（合計 %4 元）嗎? 刪除後無法復原。");
}
