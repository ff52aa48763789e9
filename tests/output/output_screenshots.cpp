// Not a test: the question before a run is sent again, as the clerk meets it
// under a real X server with a window manager (Xvfb and openbox), its title
// bar and its default button; then Enter answers it. Saved as NAME.png into
// the folder given on the command line; prints what Enter did.
#include "output/WriteBankFile.h"
#include "output/frmSaveToDisk.h"
#include "platform/Clock.h"

#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "TestProgramFolder.h"
#include "db/Connection.h"
#include "output/DiskFileLog.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

// The name box stays scripted; the questions are real boxes.
struct RealQuestions : ScriptedPrompts {
    bool askRisky(const QString& text, const QString& title = {}) override
    {
        return DesktopPrompts().askRisky(text, title);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    TestProgramFolder folder;
    const QTemporaryDir target;
    folder.addEmployee(QStringLiteral("A001"), QStringLiteral("王小明"), QStringLiteral("1234567893"));
    folder.addEntry(QStringLiteral("0910200001"), QStringLiteral("00001"), QStringLiteral("A001"), 32000,
                    QStringLiteral("十月薪資"), QStringLiteral("十月份薪資"));
    Connection connection(folder.strConn());
    FlagAnswers none({});
    WriteBankFile(connection.db(), folder.strConn(), folder.path(), Clock::system())
        .run({DiskFileSource::Current, {QStringLiteral("0910200001")}, target.path(), QStringLiteral("salary")}, none);

    RealQuestions prompts;
    // Shoots the next question box as NAME.png, then answers it with the key.
    const auto shootNextBox = [&](const QString& name, Qt::Key key) {
        auto* closer = new QTimer(&app);
        closer->setInterval(400);
        auto shown = std::make_shared<bool>(false);  // one tick for the window manager to draw it
        QObject::connect(closer, &QTimer::timeout, [=, &out] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !std::exchange(*shown, true))
                return;
            closer->stop();
            const QRect frame = box->frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(out.filePath(name + QStringLiteral(".png")));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, key);
        });
        closer->start();
    };
    const auto writeWithTheDialog = [&](int row) {
        prompts.folderAnswers << target.path();
        prompts.inputAnswers << QStringLiteral("salary");
        auto* dialog = new frmSaveToDisk(folder.strConn(), folder.path(), Mode::File, {}, {});
        dialog->show();
        dialog->lstCurrent->item(row)->setSelected(true);
        QTest::mouseClick(dialog->cmdTR, Qt::LeftButton);
        QTest::mouseClick(dialog->cmdBrowser, Qt::LeftButton);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        return dialog;
    };
    shootNextBox(QStringLiteral("askAgain"), Qt::Key_Return);
    auto* first = writeWithTheDialog(0);
    std::printf("bank files recorded after Enter on the question: %lld\n",
                static_cast<long long>(DiskFileLog(connection.db()).newestFirst().size()));
    shots.save(*first, "frmSaveToDiskAfterNo");

    // The next run pays one employee half again as much and a new one: the
    // review against the last bank file asks before it is written.
    folder.addEmployee(QStringLiteral("A002"), QStringLiteral("李大華"), QStringLiteral("2345678900"));
    folder.addEntry(QStringLiteral("0910200002"), QStringLiteral("00001"), QStringLiteral("A001"), 48000,
                    QStringLiteral("十一月薪資"), QStringLiteral("十一月份薪資"));
    folder.addEntry(QStringLiteral("0910200002"), QStringLiteral("00002"), QStringLiteral("A002"), 41000,
                    QStringLiteral("十一月薪資"), QStringLiteral("十一月份薪資"));
    shootNextBox(QStringLiteral("askReviewed"), Qt::Key_Escape);
    writeWithTheDialog(1);
    std::printf("bank files recorded after Escape on the review: %lld\n",
                static_cast<long long>(DiskFileLog(connection.db()).newestFirst().size()));
    return 0;
}
