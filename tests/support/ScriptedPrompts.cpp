/*
 * Stands in for the user by taking the front item of the queue that matches the prompt, so a test
 * fills the queues before the code under test asks. Messages, questions and inputs go into one log
 * in call order, while file choices have a log of their own. Both kinds of question draw on the
 * same answers.
 */
#include "ScriptedPrompts.h"

#include <QApplication>

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(nullptr);
}

void ScriptedPrompts::tell(const QString& text, const QString& title)
{
    shown << Shown{QStringLiteral("tell"), text, title.isEmpty() ? applicationTitle() : title};
}

bool ScriptedPrompts::ask(const QString& text, const QString& title)
{
    shown << Shown{QStringLiteral("ask"), text, title.isEmpty() ? applicationTitle() : title};
    return askAnswers.isEmpty() ? false : askAnswers.takeFirst();
}

bool ScriptedPrompts::askRisky(const QString& text, const QString& title)
{
    // Logged under the same kind as a plain question; only the last field, true here, tells the
    // two apart.
    shown << Shown{QStringLiteral("ask"), text, title.isEmpty() ? applicationTitle() : title, true};
    return askAnswers.isEmpty() ? false : askAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title,
                                              const QString& preset)
{
    Q_UNUSED(preset);
    shown << Shown{QStringLiteral("input"), prompt, title.isEmpty() ? applicationTitle() : title};
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
}

int ScriptedPrompts::run(QDialog& dialog)
{
    if (dialogHandlers.isEmpty())
        return QDialog::Rejected;
    const auto handler = dialogHandlers.takeFirst();
    // Clears any result of an earlier showing, so a handler that neither accepts nor rejects the
    // dialog yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    handler(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
}

QString ScriptedPrompts::openFile(QWidget*, const QString& caption, const QString& folder,
                                  const QStringList& filters, const QString& selectedFilter, QString* chosenFilter)
{
    openFileCalls << QStringList{caption, folder, filters.join(u";;"), selectedFilter};
    // A queued file type is used up on each call, even when the caller passes no chosenFilter or
    // no file answer is left.
    const QString chosen = openFileFilterAnswers.isEmpty() ? selectedFilter : openFileFilterAnswers.takeFirst();
    if (chosenFilter)
        *chosenFilter = chosen;
    return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
}

QString ScriptedPrompts::chooseFolder(QWidget*, const QString&)
{
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const Shown& s : shown)
        result << s.text;
    return result;
}
