// What the clerk reads at a glance: Qt's own texts in Chinese, and texts
// whole at the laid-out sizes in the fonts the program installs.
#include "platform/Application.h"
#include "platform/Prompts.h"
#include "shell/Fonts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class tst_desktopLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application::setUp();
        installFontSubstitutions();
    }

    void standardButtonsSpeakChinese()
    {
        QVERIFY(Application::qtTranslationLoaded());
        const auto box = DesktopPrompts::messageBox(QStringLiteral("確定刪除?"), QString(), true);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box->windowTitle(), Prompts::applicationTitle());
    }

    // A short text under the program's title: the box is as wide as the
    // title bar needs, not only as its text.
    void messageBoxIsAsWideAsItsTitle()
    {
        const auto box = DesktopPrompts::messageBox(QStringLiteral("OK"), QString(), false);
        box->adjustSize();
        QVERIFY(box->width() >= DesktopPrompts::titleBarWidth(box->windowTitle()));
    }
};

QTEST_MAIN(tst_desktopLook)
#include "tst_desktopLook.moc"
