#pragma once

#include <QString>
#include <stdexcept>

// A failure the clerk must be told about: a file that cannot be written, a
// database statement the engine refused. The message is shown as it is,
// except that control characters other than line breaks (a NUL or TAB out of
// a file's line, say) are shown as their visible pictures: a box or a
// terminal would drop or act on them.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : Failure(printable(message), 0) {}
    QString message() const { return m_message; }
    // The statement the engine refused, for the run log only: values reach
    // the engine bound, so the text holds none the clerk typed.
    QString statement() const { return m_statement; }
    void setStatement(const QString& statement) { m_statement = statement; }

    static QString printable(QString text)
    {
        for (QChar& c : text) {
            const char16_t u = c.unicode();
            if (u == u'\n')
                continue;
            if (u < 0x20)
                c = QChar(char16_t(0x2400 + u));
            else if (u == 0x7F)
                c = QChar(char16_t(0x2421));
        }
        return text;
    }

private:
    Failure(const QString& printed, int) : std::runtime_error(printed.toStdString()), m_message(printed) {}

    QString m_message;
    QString m_statement;
};

// A failure of the system under the program rather than a refusal by one of
// its rules: a disk that cannot be read or written, a database or server that
// cannot be opened or refused a statement. The batch tool exits 3 for it, so
// a script can tell "try again later" from "this was refused".
class SystemFailure : public Failure {
public:
    using Failure::Failure;
};

// The cause told in the words of what was being done: a failure of the
// system stays one, whoever adds words to it, and keeps its statement.
[[noreturn]] inline void rethrowAs(const Failure& cause, const QString& message)
{
    if (dynamic_cast<const SystemFailure*>(&cause)) {
        SystemFailure failure(message);
        failure.setStatement(cause.statement());
        throw failure;
    }
    Failure failure(message);
    failure.setStatement(cause.statement());
    throw failure;
}
