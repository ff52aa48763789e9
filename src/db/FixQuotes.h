#pragma once

#include <QString>

// Every straight apostrophe becomes the typographic ’ (U+2019). What the
// clerk types is stored, shown and looked up in that form.
QString FixQuotes(const QString& text);

// The same rule as an SQL expression over a column, for statements that copy
// text from table to table; NULL becomes empty text there.
QString fixedQuotesSql(const QString& column);
