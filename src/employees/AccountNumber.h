#pragma once

#include <QString>

// The receiving bank's account number rule: ten digits, a few prefixes
// rewritten before the test, and a check digit computed by a weighted sum
// chosen by the leading digits. The text is tested exactly as typed.
bool CheckAccountNumber(const QString& acno);
