/*
 * Starts the desktop program. A help or version request is answered first and ends the run without
 * creating a QApplication. Otherwise the application object, its icon and fonts are set up, then
 * the command line is parsed, the program folder is located and the main window is built on it.
 * Errors in the arguments or the folder are told in a prompt, so QApplication has to exist before
 * them.
 */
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
#include <QTextStream>
#include <optional>

namespace {

const QString kHelp = QStringLiteral(
    "用法：ravarivo [--folder DIR]\n"
    "薪資轉帳登錄系統：為客戶公司以銀行轉帳發薪的桌面程式。\n"
    "\n"
    "選項：\n"
    "  --folder DIR   程式資料夾（預設依序為 RAVARIVO_FOLDER、執行檔所在且有 ravarivo.ini 的資料夾、\n"
    "                 ~/.local/share/ravarivo）\n"
    "  -h, --help     印出本說明\n"
    "  --version      印出版本\n"
    "\n"
    "批次工作請用 ravarivo-cli（ravarivo-cli --help）。\n");

// --help and --version answer on the terminal, without a display; anything
// else is left to the window's own reading below.
std::optional<int> answeredWithoutWindow(int argc, char* argv[])
{
    // Each argument is looked at on its own, without pairing options with their values, so
    // "--folder --help" prints the help too.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            // Lives only for this answer and is destroyed on return, since a process may hold just
            // one application object at a time.
            QCoreApplication core(argc, argv);
            Application::setUp();
            QTextStream out(stdout);
            if (argument == "--version")
                out << "ravarivo " << QCoreApplication::applicationVersion() << '\n';
            else
                out << kHelp;
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // Tests whether an answer was given, not its value: the 0 returned after printing the help
    // still ends the program here.
    if (const auto code = answeredWithoutWindow(argc, argv))
        return *code;
    QApplication app(argc, argv);
    Application::setUp();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ravarivo.png")));
    installFontSubstitutions();
    QApplication::setFont(QFont(SharedTexts::mingFont, 9));

    QCommandLineParser parser;
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("the program folder"),
                                          QStringLiteral("DIR"));
    parser.addOption(folderOption);
    // parse() only reports a bad command line, where process() would end the program itself, so
    // the error can be shown in a prompt. Exit code 2 means bad arguments, 1 an unusable folder.
    if (!parser.parse(QCoreApplication::arguments())) {
        Prompts::instance().tell(parser.errorText() + QStringLiteral("\n\n請執行 ravarivo --help"),
                                 SharedTexts::errorTitle);
        return 2;
    }

    Warnings::setSink([](const QString& text) { Prompts::instance().tell(text, SharedTexts::warningTitle); });
    QString folder;
    try {
        // An empty one must not fall back to the clerk's own folder.
        if (parser.isSet(folderOption) && parser.value(folderOption).isEmpty())
            throw Failure(QStringLiteral("--folder 需要資料夾名稱"));
        // Without --folder the value is an empty string, which is why the explicitly empty one is
        // refused above.
        folder = ProgramFolder::locate(parser.value(folderOption));
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), SharedTexts::errorTitle);
        return 1;
    }
    frmMain window(folder);
    window.Form_Load();  // shows the window once the splash has gone
    return app.exec();
}
