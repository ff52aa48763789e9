// The disk dialog with real boxes, each running its own event loop, answered
// from the keyboard by a timer as a clerk would: Enter, Enter never writes a
// bank file again, and Escape on a risky question is No.
#include "DiskFixture.h"
#include "ScriptedPrompts.h"

#include "db/Connection.h"
#include "output/DiskFileLog.h"
#include "output/diskTexts.h"
#include "output/frmSaveToDisk.h"

#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The folder browser stays scripted; the name box and the questions are real.
struct RealBoxPrompts : ScriptedPrompts {
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset = {}) override
    {
        return DesktopPrompts().input(prompt, title, preset);
    }
    bool ask(const QString& text, const QString& title = {}) override { return DesktopPrompts().ask(text, title); }
    bool askRisky(const QString& text, const QString& title = {}) override
    {
        return DesktopPrompts().askRisky(text, title);
    }
};

// Presses the keys in turn, one on each box that comes up, on the widget
// of the box that has the focus; remembers what each box said.
struct Keyboard {
    QList<Qt::Key> keys;
    QStringList boxes;
    QTimer timer;

    Keyboard()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || keys.isEmpty() || (!qobject_cast<QMessageBox*>(box) && !qobject_cast<QInputDialog*>(box)))
                return;
            if (box->property("pressed").toBool())
                return;
            box->setProperty("pressed", true);
            const auto* message = qobject_cast<QMessageBox*>(box);
            boxes << (message ? message->text() : qobject_cast<QInputDialog*>(box)->labelText());
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, keys.takeFirst());
        });
        timer.start();
    }
};

const QString kFileno = QStringLiteral("0910200001");

} // namespace

class tst_SaveToDiskWithRealBoxes : public QObject {
    Q_OBJECT

private:
    TestProgramFolder* folder = nullptr;
    QTemporaryDir* out = nullptr;
    RealBoxPrompts* prompts = nullptr;

    int written() const
    {
        Connection connection(folder->strConn());
        return DiskFileLog(connection.db()).newestFirst().size();
    }

    // Opens the dialog, moves the file across, browses to out and presses
    // OK, the keys answering the boxes; whether the dialog was accepted.
    bool writeWith(QList<Qt::Key> keys)
    {
        Keyboard keyboard;
        keyboard.keys = keys;
        frmSaveToDisk dialog(folder->strConn(), folder->path(), Mode::File, {}, {});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.lstCurrent->item(0)->setSelected(true);
        QTest::mouseClick(dialog.cmdTR, Qt::LeftButton);
        prompts->folderAnswers << out->path();
        QTest::mouseClick(dialog.cmdBrowser, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        boxes = keyboard.boxes;
        return dialog.result() == QDialog::Accepted;
    }
    QStringList boxes;

private slots:
    void init()
    {
        folder = new TestProgramFolder;
        out = new QTemporaryDir;
        prompts = new RealBoxPrompts;
        folder->addEmployee(u"E01"_qs, u"王小明"_qs, u"1234567893"_qs);
        folder->addEntry(kFileno, u"00001"_qs, u"E01"_qs, 36500, u"十月薪資"_qs, u"十月"_qs);
    }

    void cleanup()
    {
        delete prompts;
        delete out;
        delete folder;
    }

    // Enter takes the name box's preset; the next Enter meets the question
    // before paying the run again, whose default is No.
    void enterTwiceDoesNotWriteAgain()
    {
        QVERIFY(writeWith({Qt::Key_Return}));
        QCOMPARE(written(), 1);
        const QByteArray first = fileBytes(out->filePath(u"salary"_qs));

        QVERIFY(!writeWith({Qt::Key_Return, Qt::Key_Return}));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0), DiskTexts::kNamePrompt);
        QVERIFY2(boxes.at(1).endsWith(DiskTexts::kAskAgain), qPrintable(boxes.at(1)));
        QCOMPARE(written(), 1);
        QCOMPARE(fileBytes(out->filePath(u"salary"_qs)), first);
    }

    // Escape on the question to send again, and on the question to
    // overwrite another file, writes nothing.
    void escapeIsNo_data()
    {
        QTest::addColumn<bool>("sentBefore");
        QTest::addColumn<QString>("question");
        QTest::newRow("send again") << true << DiskTexts::kAskAgain;
        QTest::newRow("overwrite") << false << DiskTexts::kOverwrite;
    }

    void escapeIsNo()
    {
        QFETCH(bool, sentBefore);
        QFETCH(QString, question);
        if (sentBefore)
            QVERIFY(writeWith({Qt::Key_Return}));
        else
            writeBytes(out->filePath(u"salary"_qs), "old\r\n");
        const QByteArray before = fileBytes(out->filePath(u"salary"_qs));
        const int recorded = written();

        QVERIFY(!writeWith({Qt::Key_Return, Qt::Key_Escape}));
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes.at(1).endsWith(question), qPrintable(boxes.at(1)));
        QCOMPARE(written(), recorded);
        QCOMPARE(fileBytes(out->filePath(u"salary"_qs)), before);
    }
};

QTEST_MAIN(tst_SaveToDiskWithRealBoxes)
#include "tst_SaveToDiskWithRealBoxes.moc"
