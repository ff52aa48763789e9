/*
 * One employee as three texts, equal only when all three match.
 */
#pragma once

#include <QString>

struct Employee {
    QString id;    // em_id
    QString name;  // em_name
    QString acno;  // em_acno

    friend bool operator==(const Employee&, const Employee&) = default;
};
