#pragma once

// What both programs do first: name the application (its per-user data
// folder follows the name) and load Qt's own texts in Traditional Chinese,
// so standard buttons, file and print dialogs speak the program's language.
namespace Application {
void setUp();
// True when Qt's zh_TW translation was found and installed.
bool qtTranslationLoaded();
}
