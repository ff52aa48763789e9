#pragma once

#include <QWidget>

class QTextBrowser;

// The program's own help window: shows the help page of the program folder.
class frmHelp : public QWidget {
    Q_OBJECT

public:
    frmHelp(QWidget* owner, const QString& page);

    QTextBrowser* browser = nullptr;
};
