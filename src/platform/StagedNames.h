#pragma once

#include <QString>

// The names the whole-file writer gives the files it stages beside a target
// (".<name>.XXXXXX.ravarivo-new") and the old files it keeps back
// (".ravarivo-old"), so a start-up recognises what a killed program left.
namespace StagedNames {
QString fresh(const QString& target);
QString keptBack(const QString& target);
}
