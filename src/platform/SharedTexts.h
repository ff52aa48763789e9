#pragma once

#include <QString>

// Texts every room shows: the program's title, the titles of its message
// boxes and the names of the fonts its windows and the register ask for.
namespace SharedTexts {
inline const QString appTitle = QStringLiteral("薪資轉帳登錄系統");

inline const QString errorTitle = QStringLiteral("錯誤");
inline const QString warningTitle = QStringLiteral("警告");
inline const QString messageTitle = QStringLiteral("訊息");
inline const QString questionTitle = QStringLiteral("詢問");
inline const QString inputTitle = QStringLiteral("輸入");

// Start-up maps the two Chinese faces and the sans faces to the fonts the
// machine has; windows name them as the program always has.
inline const QString mingFont = QStringLiteral("新細明體");
inline const QString kaiFont = QStringLiteral("標楷體");
inline const QString sansFont = QStringLiteral("MS Sans Serif");
inline const QString verdanaFont = QStringLiteral("Verdana");
inline const QString arialFont = QStringLiteral("Arial");
}
