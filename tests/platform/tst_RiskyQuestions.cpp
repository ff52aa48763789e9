// Real message boxes, each running its own event loop, answered from the
// keyboard by a timer as a clerk would: a risky question is No on Enter
// and on Escape, wherever the focus starts.
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Presses the keys, one per box shown, on the widget that has the focus.
void pressOnNextBoxes(QList<Qt::Key> keys)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, keys]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, keys.takeFirst());
        if (keys.isEmpty())
            timer->deleteLater();
    });
    timer->start();
}

} // namespace

class tst_RiskyQuestions : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<bool>("risky");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");
        QTest::newRow("risky, Enter") << true << int(Qt::Key_Return) << false;
        QTest::newRow("risky, keypad Enter") << true << int(Qt::Key_Enter) << false;
        QTest::newRow("risky, Space") << true << int(Qt::Key_Space) << false;
        QTest::newRow("risky, Escape") << true << int(Qt::Key_Escape) << false;
        QTest::newRow("plain, Enter") << false << int(Qt::Key_Return) << true;
        QTest::newRow("plain, Escape") << false << int(Qt::Key_Escape) << false;
    }
    void keys()
    {
        QFETCH(bool, risky);
        QFETCH(int, key);
        QFETCH(bool, yes);
        pressOnNextBoxes({Qt::Key(key)});
        DesktopPrompts prompts;
        Prompts::install(&prompts);
        PromptQuestions questions;
        const Question question{QStringLiteral("again"), QStringLiteral("再次製作?"), {}, risky};
        QCOMPARE(questions.confirm(question), yes);
        QCOMPARE(questions.overrides(), yes ? QStringList{QStringLiteral("again")} : QStringList{});
        Prompts::install(nullptr);
    }

    // Tab to OK and Enter is the one way to say yes from the keyboard.
    void tabToOk()
    {
        pressOnNextBoxes({Qt::Key_Tab, Qt::Key_Return});
        QVERIFY(DesktopPrompts().askRisky(QStringLiteral("覆蓋?")));
    }
};

QTEST_MAIN(tst_RiskyQuestions)
#include "tst_RiskyQuestions.moc"
