#pragma once

#include "platform/Fonts.h"
#include "platform/SharedTexts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QScreen>
#include <QTest>
#include <QWidget>

// The screenshot tools: windows in the fonts the program uses, each saved
// as NAME.png into the folder given on the command line.
class Screenshots {
public:
    Screenshots(int argc, char* argv[])
        : m_out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath())
    {
        installFontSubstitutions();
        QApplication::setFont(QFont(SharedTexts::mingFont, 9));
    }

    void save(QWidget& window, const char* name) const
    {
        QTest::qWait(200);
        window.grab().save(m_out.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    // What the screen shows of the window, title bar included, and of what
    // opened over it (a calendar, a list) when whole is set.
    void fromScreen(QWidget& window, const QString& name, bool whole = false) const
    {
        QTest::qWait(500);
        const QRect frame = whole ? window.screen()->geometry() : window.frameGeometry();
        window.screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(m_out.filePath(name + QStringLiteral(".png")));
    }

private:
    QDir m_out;
};
