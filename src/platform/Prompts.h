#pragma once

#include <QString>
#include <memory>
#include <optional>

class QFileDialog;
class QDialog;
class QMessageBox;
class QWidget;

// Every message box, question, input box and modal dialog goes through this
// service, so windows read like their behaviour and tests can answer them.
// The desktop program installs DesktopPrompts; tests install a scripted one.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A message box with OK. An empty title shows the program's title.
    virtual void tell(const QString& text, const QString& title = {}) = 0;
    // A question with OK and Cancel: true for OK.
    virtual bool ask(const QString& text, const QString& title = {}) = 0;
    // A question whose OK sends money again, overwrites, deletes or cuts
    // off: Cancel is the default button and Escape is Cancel, so Enter
    // pressed once too often never says yes.
    virtual bool askRisky(const QString& text, const QString& title = {}) = 0;
    // An input box titled as given; nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& preset = {}) = 0;
    // Runs a modal dialog and returns its result code.
    virtual int run(QDialog& dialog) = 0;
    // The Open dialog; empty when cancelled. Only existing files can be chosen.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QStringList& filters, const QString& selectedFilter,
                             QString* chosenFilter = nullptr) = 0;
    // The folder browser; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& caption) = 0;

    static Prompts& instance();
    // Takes no ownership; the installed service must outlive its use.
    static void install(Prompts* prompts);

    static QString applicationTitle();
};

class DesktopPrompts : public Prompts {
public:
    void tell(const QString& text, const QString& title = {}) override;
    bool ask(const QString& text, const QString& title = {}) override;
    bool askRisky(const QString& text, const QString& title = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& preset = {}) override;
    int run(QDialog& dialog) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                     const QStringList& filters, const QString& selectedFilter,
                     QString* chosenFilter = nullptr) override;
    QString chooseFolder(QWidget* parent, const QString& caption) override;

    // The file and folder dialogs in Chinese (Qt's own dialog with the
    // program's list model), resizable, every column wide enough.
    static void showInChinese(QFileDialog& dialog);

    // The box tell() (OK) and ask() (OK and Cancel) show: no icon, and wide
    // enough that the window manager's title bar shows its whole title.
    static std::unique_ptr<QMessageBox> messageBox(const QString& text, const QString& title, bool withCancel);
    // The width a title bar needs for the title, its icon and its buttons.
    static int titleBarWidth(const QString& title);
};
