/*
 * Holds two fixed tables, the toolbar's buttons and the button states of each mode, both built on
 * first call and then shared by reference. The states refer to buttons by key, so renaming a key
 * means changing both tables, and the picture table in Pictures as well.
 */
#include "shell/ToolbarButtons.h"

#include "shell/texts.h"

using namespace Qt::StringLiterals;

const QList<ToolbarButton>& toolbarButtons()
{
    static const QList<ToolbarButton> buttons = {
        {QStringLiteral("employee"), QStringLiteral("員工管理(&E)")},
        {QStringLiteral("file"), QStringLiteral("檔案管理(&F)")},
        {QStringLiteral("history"), QStringLiteral("歷史紀錄(&R)")},
        {},
        {QStringLiteral("add"), QStringLiteral("新增(&A)")},
        {QStringLiteral("delete"), QStringLiteral("刪除(&D)")},
        {QStringLiteral("save"), QStringLiteral("製造磁片(&S)")},
        {QStringLiteral("stop"), QStringLiteral("截止管理(&C)")},
        {},
        {QStringLiteral("print"), QStringLiteral("列印(&P)"), true, {QStringLiteral("Ctrl+P")}},
        {QStringLiteral("setSys"), QStringLiteral("系統設定(&T)"), false},
        {QStringLiteral("help"), QStringLiteral("說明(&H)"), false, {QStringLiteral("F1")}},
        {},
        {QStringLiteral("exit"), QStringLiteral("離開(&X)")},
    };
    return buttons;
}

const QList<ToolbarState>& toolbarStates()
{
    // The modes rely on "init" having run before: employee names neither save, stop nor print, and
    // history does not name add, so these stay disabled from there. help and exit appear in no
    // state and are left alone. The state of the file mode is keyed mFile although its button is
    // file.
    static const QList<ToolbarState> states = {
        {u"init"_s, {u"employee"_s, u"file"_s, u"history"_s}, {u"add"_s, u"delete"_s, u"save"_s, u"stop"_s, u"print"_s},
         QString(), true},
        {u"employee"_s, {u"add"_s, u"delete"_s, u"setSys"_s, u"file"_s, u"history"_s}, {u"employee"_s},
         ShellTexts::modeEmployees},
        {u"mFile"_s,
         {u"add"_s, u"delete"_s, u"save"_s, u"stop"_s, u"print"_s, u"setSys"_s, u"employee"_s, u"history"_s},
         {u"file"_s}, ShellTexts::modeFile},
        // stop is named among the enabled ones and then disabled again.
        {u"history"_s, {u"save"_s, u"print"_s, u"setSys"_s, u"employee"_s, u"file"_s, u"delete"_s, u"stop"_s},
         {u"stop"_s}, ShellTexts::modeHistory},
    };
    return states;
}
