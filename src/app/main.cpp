#include "platform/Application.h"
#include "platform/SharedTexts.h"
#include "shell/Fonts.h"
#include "shell/ProgramFolder.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::setUp();
    installFontSubstitutions();
    QApplication::setFont(QFont(SharedTexts::mingFont, 9));
    frmMain window(ProgramFolder::ofExecutable());
    window.Form_Load();  // shows the window once the splash has gone
    return app.exec();
}
