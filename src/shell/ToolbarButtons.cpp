#include "shell/ToolbarButtons.h"

const QList<ToolbarButton>& toolbarButtons()
{
    static const QList<ToolbarButton> buttons = {
        {QStringLiteral("employee"), QStringLiteral("員工管理")},
        {QStringLiteral("file"), QStringLiteral("檔案管理")},
        {QStringLiteral("history"), QStringLiteral("歷史紀錄")},
        {},
        {QStringLiteral("add"), QStringLiteral("新增")},
        {QStringLiteral("delete"), QStringLiteral("刪除")},
        {QStringLiteral("save"), QStringLiteral("製造磁片")},
        {QStringLiteral("stop"), QStringLiteral("截止管理")},
        {},
        {QStringLiteral("print"), QStringLiteral("列印")},
        {QStringLiteral("setSys"), QStringLiteral("系統設定"), false},
        {QStringLiteral("help"), QStringLiteral("說明"), false},
        {},
        {QStringLiteral("exit"), QStringLiteral("離開")},
    };
    return buttons;
}
