#include "platform/Prompts.h"
#include "shell/ProgramFolder.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmMain window(ProgramFolder::ofExecutable());
    window.show();
    window.Form_Load();
    return app.exec();
}
