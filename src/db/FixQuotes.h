#pragma once

#include <QString>

// Every straight apostrophe becomes the typographic ’ (U+2019). What the
// clerk types is stored, shown and looked up in that form.
QString FixQuotes(const QString& text);
