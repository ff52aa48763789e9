#pragma once

#include "platform/Prompts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The test double of the message service: records everything shown and gives
// the answers the test queued. Installed for its lifetime.
//
// Dialogs run through run() are handed to the queued handlers in order; a
// handler fills and clicks the dialog as a clerk would. With no handler left
// the dialog is rejected. The handler's dialog is shown (not exec'd) so
// focus and visibility behave as on screen.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString kind;  // "tell", "ask", "input"
        QString text;
        QString title;
        bool risky = false;  // an ask whose default is Cancel
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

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

    // Answers, used in order. An unanswered ask is Cancel, an unanswered
    // input is cancelled, an unanswered file or folder dialog is cancelled.
    QList<bool> askAnswers;
    QList<std::optional<QString>> inputAnswers;
    QList<std::function<void(QDialog&)>> dialogHandlers;
    QStringList openFileAnswers;
    QStringList openFileFilterAnswers;  // the file type chosen; else the preselected one
    QStringList folderAnswers;

    QList<Shown> shown;
    QStringList texts() const;  // the texts shown, in order
    QList<QStringList> openFileCalls;  // caption, folder, filters joined, selected filter

private:
    Prompts* m_previous = nullptr;
};
