#pragma once

#include <QString>

// The name the operating system knows the person at this desk by: the login
// account of the running process, else the USER / USERNAME the session
// gives; empty when neither names anyone.
QString operatingSystemUserName();
