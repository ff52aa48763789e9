#pragma once

#include "platform/Failure.h"

#include <QString>
#include <QStringList>

// One question a use case asks before it goes on: the clerk's text, the box
// title, and the batch tool's flag that answers it yes. A risky question
// (its yes sends money again, overwrites, deletes or cuts off) defaults to
// No wherever it is shown. A question without a flag only confirms the
// command itself: typing the batch command is its yes.
struct Question {
    QString flag;          // "again", "force", ... (without the dashes)
    QString text;
    QString title;         // empty: the program's title
    bool risky = true;
    QString refused;       // the batch tool's word when the flag is missing; empty: the text

    // A risky confirmation of the command itself.
    static Question confirming(const QString& text, const QString& title)
    {
        return {QString(), text, title, true, QString()};
    }
};

// Who answers a use case's questions. The window asks the clerk; the batch
// tool answers from its flags; nobody else decides. A use case records every
// question answered yes (overrides() names them) so its audit row can say so.
class Questions {
public:
    virtual ~Questions() = default;

    // true: go ahead.
    bool confirm(const Question& question)
    {
        const bool yes = answer(question);
        if (!yes)
            m_declined = question;
        else if (!question.flag.isEmpty())
            m_overrides << question.flag;
        return yes;
    }
    const QStringList& overrides() const { return m_overrides; }
    // The last question answered no: the batch tool prints it with its flag.
    const Question& declined() const { return m_declined; }

protected:
    virtual bool answer(const Question& question) = 0;

private:
    QStringList m_overrides;
    Question m_declined;
};

// A question answered no: the use case stops with nothing changed. The
// window says nothing more (the clerk chose); the batch tool prints the
// text, which names the flag that says yes.
class Declined : public Failure {
public:
    using Failure::Failure;
};

// The batch tool's answers: yes exactly for the flags given on its command
// line, and for the confirmation of the command itself.
class FlagAnswers : public Questions {
public:
    explicit FlagAnswers(QStringList flags) : m_flags(std::move(flags)) {}

protected:
    bool answer(const Question& question) override
    {
        return question.flag.isEmpty() || m_flags.contains(question.flag);
    }

private:
    QStringList m_flags;
};
