#pragma once

#include <QString>

// Why a clerk's input was refused: the message, its title and the object
// name of the box the focus goes back to.
struct Refusal {
    QString text;
    QString title;
    QString field;
};
