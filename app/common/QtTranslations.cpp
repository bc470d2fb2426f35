/*
 * Swaps Qt's translator: the previous one is removed and destroyed first, then a Spanish one is
 * installed if its file loads. Before a QCoreApplication exists the call does nothing, so it has
 * to be repeated afterwards.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

void UseQtTranslations(int language)
{
    static std::unique_ptr<QTranslator> installed;
    if (!QCoreApplication::instance())
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language != 1034)
        return;
    auto spanish = std::make_unique<QTranslator>();
    if (spanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(spanish.get());
        // Qt does not take ownership of an installed translator, so the static pointer must keep
        // it alive after this function returns.
        installed = std::move(spanish);
    }
}
