#pragma once

#include <QString>

// The input a refusal sends the clerk back to. The core names the field;
// each window maps it to its own box, the batch tool only prints the text.
enum class Field {
    None, EmployeeId, EmployeeName, Account, Amount, Memo, Description,
    CompanyName, CompanyAddress, CompanyTel, CompanyMemo
};

// Why a clerk's input was refused: the message, its title and the field to
// correct. Every input check of the core answers with one.
struct Refusal {
    QString text;
    QString title;
    Field field = Field::None;
    // The value is longer than its field takes: no box lets it be typed, so
    // only the batch tool meets it, as an argument not of its form.
    bool tooLong = false;
};
