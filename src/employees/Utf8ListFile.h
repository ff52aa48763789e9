#pragma once

#include "platform/DelimitedText.h"

#include <QByteArray>

// Employee lists as today's spreadsheet programs write them: UTF-8 (a
// byte-order mark or none), either TAB-separated text or CSV with quotes as
// RFC 4180 has them. Every character must also fit Big5, the code page the
// bank file and the export are written in. Refusals throw Failure naming the
// line; blank records are left out, and so is a first line that is the
// heading of the columns (its account field 帳號, acno or account).
namespace Utf8ListFile {
bool hasBom(const QByteArray& bytes);
QList<ListRecord> tabRecords(const QByteArray& bytes);
QList<ListRecord> csvRecords(const QByteArray& bytes);
}
