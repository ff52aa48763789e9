#include "folder/ProgramFolder.h"
#include "platform/Application.h"
#include "platform/Failure.h"
#include "platform/Fonts.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/Warnings.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::setUp();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ravarivo.png")));
    installFontSubstitutions();
    QApplication::setFont(QFont(SharedTexts::mingFont, 9));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("the program folder"),
                                          QStringLiteral("DIR"));
    parser.addOption(folderOption);
    parser.process(app);

    Warnings::setSink([](const QString& text) { Prompts::instance().tell(text, SharedTexts::warningTitle); });
    QString folder;
    try {
        // An empty one must not fall back to the clerk's own folder.
        if (parser.isSet(folderOption) && parser.value(folderOption).isEmpty())
            throw Failure(QStringLiteral("--folder 需要資料夾名稱"));
        folder = ProgramFolder::locate(parser.value(folderOption));
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), SharedTexts::errorTitle);
        return 1;
    }
    frmMain window(folder);
    window.Form_Load();  // shows the window once the splash has gone
    return app.exec();
}
