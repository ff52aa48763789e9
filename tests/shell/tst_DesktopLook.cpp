// What the clerk reads at a glance: Qt's own texts in Chinese, and texts
// whole at the laid-out sizes in the fonts the program installs.
#include "platform/Application.h"
#include "transfers/FileView.h"
#include "platform/Fonts.h"
#include "platform/Prompts.h"
#include "platform/SpacedLabel.h"
#include "platform/WholeTextLabel.h"
#include "shell/frmMain.h"
#include "transfers/frmDesrc.h"

#include "TestProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

class tst_DesktopLook : public QObject {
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

    void printPreviewToolBarSpeaksChinese()
    {
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        const auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction"));
        QVERIFY(fitWidth);
        QCOMPARE(fitWidth->text(), QStringLiteral("符合寬度"));  // "Fit width"
    }

    // A short text under the program's title: the box is as wide as the
    // title bar needs, not only as its text.
    void messageBoxIsAsWideAsItsTitle()
    {
        const auto box = DesktopPrompts::messageBox(QStringLiteral("OK"), QString(), false);
        box->adjustSize();
        QVERIFY(box->width() >= DesktopPrompts::titleBarWidth(box->windowTitle()));
    }

    // The total stands inside the blanks of its caption: 13 characters
    // whole, clear of "轉帳總金額：" on its left and of the "元" on its right.
    void totalShowsWholeBetweenCaptionAndYuan()
    {
        TestProgramFolder folder;
        frmMain w(folder.path());
        w.fileView().lbTotal->setText(QStringLiteral("9,999,999,999"));
        const QFontMetrics metrics(w.fileView().lbTotal->font());
        const int totalWidth = metrics.horizontalAdvance(w.fileView().lbTotal->text());
        QVERIFY(totalWidth <= w.fileView().lbTotal->contentsRect().width());
        const int totalLeft = w.fileView().lbTotal->geometry().right() + 1 - totalWidth;
        QVERIFY(w.fileView().Label1->x() + metrics.horizontalAdvance(QStringLiteral("轉帳總金額：")) < totalLeft);

        auto* caption = qobject_cast<SpacedLabel*>(w.fileView().Label1);
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("轉帳總金額：") + QString(28, u' ') + QStringLiteral("元"));
        QVERIFY(caption->paintedWidth() <= caption->width());
        const qreal yuanLeft = caption->x() + caption->paintedWidth() - metrics.horizontalAdvance(QStringLiteral("元"));
        QVERIFY(w.fileView().lbTotal->geometry().right() + 1 <= yuanLeft);
    }

    // A file of many entries near the amount limit: every digit still shows.
    void longerTotalShrinksRatherThanLosingDigits()
    {
        TestProgramFolder folder;
        frmMain w(folder.path());
        auto* total = qobject_cast<WholeTextLabel*>(w.fileView().lbTotal);
        QVERIFY(total);
        total->setText(QStringLiteral("999,999,999,900,001"));
        const QFontMetricsF metrics(total->paintedFont());
        QVERIFY(metrics.horizontalAdvance(total->text()) <= total->contentsRect().width());
        QVERIFY(total->paintedFont().pointSizeF() < total->font().pointSizeF());
        total->setText(QStringLiteral("9,999,999,999"));
        QCOMPARE(total->paintedFont(), total->font());
    }

    void descriptionDialogShowsTheMemoColon()
    {
        frmDesrc dialog(nullptr);
        auto* memo = qobject_cast<SpacedLabel*>(dialog.Label2);
        QVERIFY(memo);
        QVERIFY(memo->text().endsWith(u'：'));
        QVERIFY(memo->x() + memo->paintedWidth() <= dialog.txtMemo->x());
    }
};

QTEST_MAIN(tst_DesktopLook)
#include "tst_DesktopLook.moc"
