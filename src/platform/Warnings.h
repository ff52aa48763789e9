#pragma once

#include <QString>
#include <functional>

// What a change that was made could not make sure of (a folder whose sync
// failed): told beside the success, never in place of it, in the same words
// by both programs. The batch tool prints it to stderr, the window shows it
// in a box titled "警告"; until a program sets its own way, Qt's warning.
namespace Warnings {
using Sink = std::function<void(const QString& text)>;
void setSink(Sink sink);
void tell(const QString& text);
}
