/*
 * Plays the clerk in the range query and the deletion dialog, then checks what each hands back. A
 * test queues a handler with ScriptedPrompts and runs the dialog through the message service; the
 * handler clicks and types while the dialog is open. Once the run has returned, the test reads the
 * result: range() for the query, choice() for the deletion, both empty unless the dialog was
 * accepted. No database is involved, so these tests cover only focus, enabling, date checks and
 * the returned choice.
 */
#include "ScriptedPrompts.h"

#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "history/texts.h"
#include "platform/SharedTexts.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The two small dialogs of history mode, used as the clerk uses them.
class tst_HistoryDialogs : public QObject {
    Q_OBJECT

    // Runs a dialog through the message service, as the main window does.
    template <typename Dialog>
    static int run(Dialog& dialog, ScriptedPrompts& prompts, std::function<void(Dialog&)> clerk)
    {
        // The handler has to be queued before the dialog runs, because the run does not return
        // until the dialog is finished. Callers name the Dialog type themselves: a lambda does not
        // let the compiler deduce it from the std::function parameter.
        prompts.dialogHandlers << [clerk](QDialog& shown) {
            // Key presses and focusWidget depend on an active window, which a test run does not
            // get from a user.
            QApplication::setActiveWindow(&shown);
            clerk(static_cast<Dialog&>(shown));
        };
        return Prompts::instance().run(dialog);
    }

private slots:
    void queryOpensOnTodayAndKeepsTheChosenRange()
    {
        ScriptedPrompts prompts;
        frmQuery query(QDate(2009, 10, 20), nullptr);
        QCOMPARE(query.windowTitle(), HistoryTexts::QueryCaption);
        QVERIFY(query.windowFlags() & Qt::FramelessWindowHint);
        const int result = run<frmQuery>(query, prompts, [](frmQuery& q) {
            QCOMPARE(q.DTStart->date(), QDate(2009, 10, 20));
            QCOMPARE(q.DTEnd->date(), QDate(2009, 10, 20));
            // Only the start is moved; the end keeps the date the dialog opened on, so the range
            // becomes 5 to 20 October.
            q.DTStart->setDate(QDate(2009, 10, 5));
            QTest::mouseClick(q.cmdQuery, Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(query.range());
        QCOMPARE(query.range()->start, QDate(2009, 10, 5));
        QCOMPARE(query.range()->end, QDate(2009, 10, 20));

        // A cancelled query hands back no range: the last one stays where it is kept.
        frmQuery again(QDate(2010, 1, 1), nullptr);
        QCOMPARE(run<frmQuery>(again, prompts, [](frmQuery& q) { QTest::mouseClick(q.cmdCancel, Qt::LeftButton); }),
                 int(QDialog::Rejected));
        QVERIFY(!again.range());
    }

    void deleteOpensOnTheSelectedFile()
    {
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        run<frmDelHis>(dialog, prompts, [](frmDelHis& d) {
            QVERIFY(d.Option1->isChecked());
            QVERIFY(d.Option1->hasFocus());
            QVERIFY(!d.Text1->isEnabled());
            QVERIFY(!d.Text2->isEnabled());
            QCOMPARE(d.Text1->maxLength(), 10);
            // Back on the single file, a range typed before is not taken.
            QTest::mouseClick(d.Option2, Qt::LeftButton);
            // Month 13 would be refused if the range were still in use, so the empty list of
            // prompts below shows that OK did not look at it.
            QTest::keyClicks(d.Text1, QStringLiteral("2002/13/01"));
            QTest::mouseClick(d.Option1, Qt::LeftButton);
            QVERIFY(!d.Text1->isEnabled());
            QVERIFY(!d.Text2->isEnabled());
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        QVERIFY(dialog.choice());
        QCOMPARE(dialog.choice()->kind, HistoryDeletionChoice::Kind::SelectedFile);
        QVERIFY(prompts.shown.isEmpty());
    }

    void deleteRefusesUnreadableDates_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("refusedBox");
        // Each row names the box that must hold the focus after the refusal, which is the one with
        // the unreadable date.
        QTest::newRow("empty start") << "" << "2002/12/23" << "Text1";
        QTest::newRow("month 13") << "2002/13/01" << "2002/12/23" << "Text1";
        QTest::newRow("30 February at the end") << "2002/1/1" << "2002/2/30" << "Text2";
        QTest::newRow("blank end") << "2002/1/1" << "   " << "Text2";
    }
    void deleteRefusesUnreadableDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, refusedBox);
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        // Focus and visibility exist only while the dialog is open, so the handler copies them out
        // and they are compared after the run.
        QString focused;
        bool stillOpen = false;
        run<frmDelHis>(dialog, prompts, [&](frmDelHis& d) {
            QTest::mouseClick(d.Option2, Qt::LeftButton);
            QTest::keyClicks(d.Text1, start);
            QTest::keyClicks(d.Text2, end);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            stillOpen = d.isVisible();
        });
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.at(0).text, HistoryTexts::EnterCorrectDate);
        QCOMPARE(prompts.shown.at(0).title, SharedTexts::warningTitle);
        QVERIFY(stillOpen);
        // The focus goes back to the faulty box, so the clerk can correct it at once.
        QCOMPARE(focused, refusedBox);
        QVERIFY(!dialog.choice());
    }

    void deleteTakesATypedRangeAsTyped()
    {
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        run<frmDelHis>(dialog, prompts, [](frmDelHis& d) {
            QTest::mouseClick(d.Option2, Qt::LeftButton);
            QVERIFY(d.Text1->isEnabled());
            // The leading blank is typed on purpose: it passes the date check, and the choice must
            // still return it untouched. With it the text has 9 characters, within the box's limit
            // of 10.
            QTest::keyClicks(d.Text1, QStringLiteral(" 2002-1-5"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);  // refused: the end is empty
            // The refusal left the dialog open with the start still in its box, so only the end
            // has to be typed.
            QTest::keyClicks(d.Text2, QStringLiteral("2002/12/23"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        QVERIFY(dialog.choice());
        QCOMPARE(dialog.choice()->kind, HistoryDeletionChoice::Kind::Range);
        QCOMPARE(dialog.choice()->from, QStringLiteral(" 2002-1-5"));
        QCOMPARE(dialog.choice()->to, QStringLiteral("2002/12/23"));
    }

    void deleteDateBoxesMoveTheFocusByKey()
    {
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        run<frmDelHis>(dialog, prompts, [](frmDelHis& d) {
            QTest::mouseClick(d.Option2, Qt::LeftButton);
            const auto after = [](QWidget* from, Qt::Key key) {
                // Each key moves the focus, so every check first puts it back on the box it is
                // about. The result is the object name of the widget that has the focus
                // afterwards.
                from->setFocus();
                QTest::keyClick(from, key);
                return QApplication::focusWidget()->objectName();
            };
            QCOMPARE(after(d.Text1, Qt::Key_Return), QStringLiteral("Text2"));
            QCOMPARE(after(d.Text1, Qt::Key_Down), QStringLiteral("Text2"));
            // Up from the first box wraps round to the OK button.
            QCOMPARE(after(d.Text1, Qt::Key_Up), QStringLiteral("cmdOK"));
            QCOMPARE(after(d.Text2, Qt::Key_Return), QStringLiteral("cmdOK"));
            QCOMPARE(after(d.Text2, Qt::Key_Up), QStringLiteral("Text1"));
            QVERIFY(d.isVisible());  // Enter moved on, it did not press OK
        });
        QVERIFY(!dialog.choice());
    }

    // The dialog opens on the single file with Option1 focused: an Enter
    // there must not delete it. Enter on OK itself does.
    void deleteWaitsForOKWhenEnterIsPressedOnAnOption()
    {
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        run<frmDelHis>(dialog, prompts, [&prompts](frmDelHis& d) {
            QTest::keyClick(d.Option1, Qt::Key_Return);
            // Key_Return is the main key and Key_Enter the one on the keypad; neither may accept
            // the dialog from an option.
            QTest::keyClick(d.Option1, Qt::Key_Enter);
            QVERIFY(d.isVisible());
            QTest::mouseClick(d.Option2, Qt::LeftButton);
            // The range is chosen but both boxes are empty. Had this key reached OK, a date
            // warning would have been shown, which the check of the prompts rules out.
            QTest::keyClick(d.Option2, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QVERIFY(prompts.shown.isEmpty());
            QTest::keyClicks(d.Text1, QStringLiteral("2002/1/1"));
            QTest::keyClick(d.Text1, Qt::Key_Return);
            QTest::keyClicks(d.Text2, QStringLiteral("2002/1/31"));
            QTest::keyClick(d.Text2, Qt::Key_Return);
            // Return in the second box only moves to OK; it takes a further Return there to
            // accept.
            QCOMPARE(QApplication::focusWidget(), d.cmdOK);
            QTest::keyClick(d.cmdOK, Qt::Key_Return);
        });
        QVERIFY(dialog.choice());
        QCOMPARE(dialog.choice()->kind, HistoryDeletionChoice::Kind::Range);
        QCOMPARE(dialog.choice()->to, QStringLiteral("2002/1/31"));
    }

    void deleteCancelledDeletesNothing()
    {
        ScriptedPrompts prompts;
        frmDelHis dialog(nullptr);
        const int result =
            run<frmDelHis>(dialog, prompts, [](frmDelHis& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!dialog.choice());
    }
};

// The dialogs are widgets and need the QApplication that this macro creates.
QTEST_MAIN(tst_HistoryDialogs)
#include "tst_HistoryDialogs.moc"
