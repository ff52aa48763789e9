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
    prompts.folderAnswers << target.path();
    prompts.inputAnswers << QStringLiteral("salary");
    frmSaveToDisk dialog(folder.strConn(), folder.path(), Mode::File, {}, {});
    dialog.show();
    QTimer closer;
    closer.setInterval(400);
    bool shown = false;  // one tick for the window manager to draw it
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !std::exchange(shown, true))
            return;
        closer.stop();
        const QRect frame = box->frameGeometry();
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(out.filePath(QStringLiteral("askAgain.png")));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    closer.start();
    dialog.lstCurrent->item(0)->setSelected(true);
    QTest::mouseClick(dialog.cmdTR, Qt::LeftButton);
    QTest::mouseClick(dialog.cmdBrowser, Qt::LeftButton);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    std::printf("bank files recorded after Enter on the question: %lld\n",
                static_cast<long long>(DiskFileLog(connection.db()).newestFirst().size()));
    shots.save(dialog, "frmSaveToDiskAfterNo");
    return 0;
}
