#pragma once

#include <QString>
#include <stdexcept>

// A failure the clerk must be told about: a file that cannot be written, a
// database statement the engine refused. The message is shown as it is.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
