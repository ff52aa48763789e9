/*
 * Builds the import dialog and keeps its figures, refusals and 匯入 button in step with what is
 * typed. readSheet does the reading: it fills m_lines and m_plan, or else m_readFault, and
 * remembers the path in m_readPath. showCheck only redraws from that stored state, so typing a
 * control total does not read the sheet again. While the path typed differs from m_readPath the
 * stored result counts as stale and the figures stay blank. accept reads a pending path first and
 * sets m_chosen only if the check left the button enabled.
 */
#include "sheets/frmImportAmounts.h"

#include "db/Connection.h"
#include "platform/Accelerators.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "sheets/SheetFile.h"
#include "sheets/texts.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a field would press one of them;
    // with this off, Enter in txtSheet only ends the editing and so reads the sheet.
    push->setAutoDefault(false);
    return push;
}

} // namespace

frmImportAmounts::frmImportAmounts(const QString& strConn, const QString& fileno, QWidget* parent)
    : QDialog(parent), m_conn(std::make_unique<Connection>(strConn)), m_fileno(fileno)
{
    // The controls must exist before showCheck writes into them. The path and m_readPath are both
    // empty at this point, so showCheck passes its first test, lists noSheetYet and leaves 匯入
    // disabled.
    createControls();
    showCheck();
    Accelerators::give(*this);
}

// Defined here because the header only forward declares Connection, and unique_ptr needs the
// complete type to delete it.
frmImportAmounts::~frmImportAmounts() = default;

void frmImportAmounts::createControls()
{
    setObjectName(QStringLiteral("frmImportAmounts"));
    setWindowTitle(SheetTexts::importCaption);
    setFont(QFont(SharedTexts::mingFont, 12));
    setSizeGripEnabled(true);

    txtSheet = lineEdit(QStringLiteral("txtSheet"), this);
    cmdBrowse = button(SheetTexts::browse, QStringLiteral("cmdBrowse"), this);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(new QLabel(SheetTexts::sheetLabel, this));
    sheetRow->addWidget(txtSheet, 1);
    sheetRow->addWidget(cmdBrowse);

    auto* controls = new QGroupBox(SheetTexts::controlsFrame, this);
    txtCount = lineEdit(QStringLiteral("txtCount"), controls);
    txtTotal = lineEdit(QStringLiteral("txtTotal"), controls);
    txtHash = lineEdit(QStringLiteral("txtHash"), controls);
    auto* typed = new QFormLayout(controls);
    typed->addRow(SheetTexts::figureCount, txtCount);
    typed->addRow(SheetTexts::figureTotal, txtTotal);
    typed->addRow(SheetTexts::figureHash, txtHash);

    // figureColumns begins with a semicolon, so the split gives four parts of which the first is
    // empty; the grid gets three columns, labelled from the second part on.
    const QStringList columns = SheetTexts::figureColumns.split(u';');
    grdFigures = new QTableWidget(3, int(columns.size()) - 1, this);
    grdFigures->setObjectName(QStringLiteral("grdFigures"));
    grdFigures->setHorizontalHeaderLabels(columns.mid(1));
    grdFigures->setVerticalHeaderLabels({SheetTexts::figureCount, SheetTexts::figureTotal, SheetTexts::figureHash});
    grdFigures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFigures->setFocusPolicy(Qt::NoFocus);
    grdFigures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdFigures->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdFigures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdFigures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three rows, all of them, nothing under them.
    grdFigures->setFixedHeight(grdFigures->horizontalHeader()->sizeHint().height()
                               + 3 * grdFigures->verticalHeader()->defaultSectionSize() + 2 * grdFigures->frameWidth());

    lblFaults = new QLabel(SheetTexts::faultsLabel, this);
    lblFaults->setObjectName(QStringLiteral("lblFaults"));
    lstFaults = new QListWidget(this);
    lstFaults->setObjectName(QStringLiteral("lstFaults"));

    cmdOK = button(SheetTexts::importButton, QStringLiteral("cmdOK"), this);
    cmdCancel = button(SheetTexts::cancelButton, QStringLiteral("cmdCancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sheetRow);
    layout->addWidget(controls);
    layout->addWidget(grdFigures);
    layout->addWidget(lblFaults);
    layout->addWidget(lstFaults, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmImportAmounts::cmdBrowse_Click);
    connect(txtSheet, &QLineEdit::textChanged, this, &frmImportAmounts::showCheck);
    // editingFinished comes on Enter or when the field loses focus, so the sheet is not opened at
    // every keystroke; until then textChanged has showCheck blank the old figures.
    connect(txtSheet, &QLineEdit::editingFinished, this, &frmImportAmounts::readSheet);
    for (QLineEdit* figure : {txtCount, txtTotal, txtHash})
        connect(figure, &QLineEdit::textChanged, this, &frmImportAmounts::showCheck);
    connect(cmdOK, &QPushButton::clicked, this, &frmImportAmounts::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportAmounts::reject);
}

void frmImportAmounts::cmdBrowse_Click()
{
    const QString path = Prompts::instance().openFile(this, SheetTexts::chooseSheet, QFileInfo(txtSheet->text()).path(),
                                                      {SheetTexts::filterSheets, SheetTexts::filterAll},
                                                      SheetTexts::filterSheets);
    if (path.isEmpty())
        return;
    txtSheet->setText(path);
    m_readPath.clear();  // chosen again: read again, it may have changed
    readSheet();
}

void frmImportAmounts::readSheet()
{
    const QString path = txtSheet->text().trimmed();
    // Both editingFinished and accept come here, so an unchanged path returns at once and keeps
    // the earlier result, a failed one included.
    if (path == m_readPath)
        return;
    // Set before the reading, so that a path that fails also counts as read; otherwise showCheck
    // would blank the list instead of showing m_readFault.
    m_readPath = path;
    m_lines.clear();
    m_plan.reset();
    m_readFault.clear();
    if (!path.isEmpty()) {
        try {
            m_lines = AmountSheet::lines(SheetFile::read(path));
            // If this throws, m_lines is already filled but m_plan stays empty, and it is m_plan
            // that showCheck asks before it enables 匯入.
            m_plan = AmountImport::plan(m_conn->db(), m_fileno, m_lines);
        } catch (const Failure& failure) {
            m_readFault = failure.message();
        }
    }
    showCheck();
}

void frmImportAmounts::showCheck()
{
    // A path typed and not yet read: 匯入 reads and checks it first.
    if (const QString path = txtSheet->text().trimmed(); path != m_readPath) {
        // m_plan may still belong to the earlier path here, so the grid is emptied rather than
        // filled from it.
        showFigures({});
        lstFaults->clear();
        // Left enabled for a path not yet read, since a click leads to accept, which reads it and
        // then asks the button's state again.
        cmdOK->setEnabled(!path.isEmpty());
        return;
    }
    QStringList faults;
    ControlTotals controls;
    try {
        // When a typed total cannot be parsed, controls keeps its default value and the message
        // put into faults is enough to keep 匯入 disabled.
        controls = AmountImport::controls(txtCount->text(), txtTotal->text(), txtHash->text());
    } catch (const Failure& failure) {
        faults << failure.message();
    }
    if (m_plan) {
        const QList<ControlFigure> figures = AmountImport::compare(m_plan->figures, controls);
        showFigures(figures);
        // Listed in this order: the sheet's own faults, then an unreadable control total, then the
        // totals that differ.
        faults = m_plan->faults + faults + AmountImport::controlFaults(m_plan->figures, controls);
    } else {
        showFigures(AmountImport::compare({}, controls));
        faults.prepend(m_readFault.isEmpty() ? SheetTexts::noSheetYet : m_readFault);
    }
    lstFaults->clear();
    lstFaults->addItems(faults);
    cmdOK->setEnabled(m_plan && faults.isEmpty());
}

void frmImportAmounts::showFigures(const QList<ControlFigure>& figures)
{
    grdFigures->clearContents();
    for (int row = 0; row < figures.size(); ++row) {
        const ControlFigure& figure = figures.at(row);
        // Without a plan there is no sheet to compare with, so only the client's column is filled.
        // Figures are placed by position and must come in the order of the row headings: count,
        // total, hash.
        const QStringList cells{m_plan ? figure.sheet : QString(), figure.client, m_plan ? figure.difference : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (m_plan && column == 2 && !figure.agrees)
                item->setForeground(Qt::red);
            grdFigures->setItem(row, column, item);
        }
    }
}

void frmImportAmounts::accept()
{
    readSheet();  // a path typed and not yet read
    // After readSheet the path equals m_readPath, so an enabled button means that m_plan exists
    // and the last showCheck found no fault.
    if (!cmdOK->isEnabled())
        return;  // the refusals are listed
    // The same three texts were parsed by the showCheck that enabled the button. m_chosen is set
    // before QDialog::accept, so it is there for whoever acts on the dialog's closing.
    m_chosen = SheetToImport{m_readPath, m_lines,
                             AmountImport::controls(txtCount->text(), txtTotal->text(), txtHash->text())};
    QDialog::accept();
}
