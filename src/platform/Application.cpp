/*
 * Sets the application's name and version, then loads and installs Qt's translation, remembering
 * whether both steps worked.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Stays false until setUp succeeds.
bool loaded = false;
}

void Application::setUp()
{
    QCoreApplication::setApplicationName(QStringLiteral("ravarivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAVARIVO_VERSION));
    // The program speaks Traditional Chinese whatever the desktop's locale.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The application object must exist before this: it owns the translator and receives it. A
    // failed load skips the installation.
    loaded = translator->load(QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("qt"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))
             && QCoreApplication::installTranslator(translator);
}

bool Application::qtTranslationLoaded()
{
    return loaded;
}
