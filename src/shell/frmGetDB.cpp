/*
 * Lets the user pick one company by radio button. The constructor adds the options one by one, and
 * addOption lays out the frame, the OK button and the window anew for the count so far.
 * widenForNames then stretches that layout to the longest name, so it has to run after the last
 * addOption, which would set the designed widths again. cmdOK_Click stores the checked option as
 * the choice and closes the dialog.
 */
#include "shell/frmGetDB.h"

#include "folder/CompanyRegistry.h"
#include "platform/Accelerators.h"
#include "platform/Placement.h"
#include "platform/SharedTexts.h"
#include "shell/texts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Designed places in twips. Each company beyond the second adds an option
// 360 twips lower and grows the frame, the window and the OK button's top by 400.
constexpr int optionLeft = 240, optionWidth = 4935, optionHeight = 255, optionStep = 360;
constexpr int frameLeft = 120, frameTop = 120, frameWidth = 5415, frameHeight = 1200;
constexpr int okLeft = 2160, okTop = 1440, okWidth = 1455, okHeight = 435;
constexpr int windowWidth = 5655, windowHeight = 2100;
constexpr int growth = 400;
constexpr int designedOptions = 2;
}

frmGetDB::frmGetDB(QWidget& owner, const CompanyRegistry& registry)
    : QDialog(&owner, Qt::Tool | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGetDB"));
    setWindowTitle(ShellTexts::chooserCaption);
    setFont(QFont(SharedTexts::mingFont, 12));

    Frame1 = new QGroupBox(ShellTexts::chooserFrame, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmdOK = new QPushButton(ShellTexts::chooserOK, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmGetDB::cmdOK_Click);

    // A count that cannot be read leaves the two designed options unnamed.
    const int count = registry.count().value_or(0);
    // An index from count upwards has no registry entry to read, so its option gets an empty name.
    for (int i = 0; i < std::max<int>(count, designedOptions); ++i)
        addOption(i, i < count ? registry.companyValue(i, QStringLiteral("name")) : QString());
    Option1.constFirst()->setChecked(true);
    // The arrow keys move through the companies from the start.
    Option1.constFirst()->setFocus();
    widenForNames();
    Accelerators::give(*this);
}

void frmGetDB::widenForNames()
{
    int widest = twips(optionWidth);
    for (const QRadioButton* option : std::as_const(Option1))
        widest = std::max(widest, option->sizeHint().width());
    // Zero when each name fits the designed width; the layout then keeps its size.
    const int extra = widest - twips(optionWidth);
    for (QRadioButton* option : std::as_const(Option1))
        option->resize(widest, option->height());
    Frame1->resize(Frame1->width() + extra, Frame1->height());
    // Half the extra width keeps the button's place relative to the window's middle.
    cmdOK->move(cmdOK->x() + extra / 2, cmdOK->y());
    resize(width() + extra, height());
    // Smaller, a name or the button would be cut.
    setMinimumSize(size());
}

void frmGetDB::addOption(int index, const QString& name)
{
    auto* option = new QRadioButton(name, Frame1);
    option->setObjectName(QStringLiteral("Option1_%1").arg(index));
    option->setGeometry(twipsRect(optionLeft, optionStep * (index + 1), optionWidth, optionHeight));
    Option1 << option;

    // The fourth company (index 3) sits at 360 * 4 = 1440 twips in the frame; extra is 400 * 2 =
    // 800, so the frame is 2000 high, the button's top 2240 and the window 2900.
    const int extra = growth * std::max(0, index + 1 - designedOptions);
    Frame1->setGeometry(twipsRect(frameLeft, frameTop, frameWidth, frameHeight + extra));
    cmdOK->setGeometry(twipsRect(okLeft, okTop + extra, okWidth, okHeight));
    resize(twips(windowWidth), twips(windowHeight + extra));
}

void frmGetDB::cmdOK_Click()
{
    // Options were appended in registry order, so the position in the list is the company's index.
    for (int i = 0; i < Option1.size(); ++i) {
        if (Option1.at(i)->isChecked()) {
            m_choice = Choice{i, Option1.at(i)->text()};
            break;
        }
    }
    accept();
}
