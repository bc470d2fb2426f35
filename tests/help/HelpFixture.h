#pragma once
// Points the program at the help files of the build in a language.

#include "MlStringModule.h"
#include "ProgramState.h"

#include <QDir>
#include <QString>

inline QString BuiltHelpFile(const QString &lang)
{
    return QDir(TAVRIN_APP_DIR).filePath("HLHELP/tavrin-" + lang + ".qch");
}

inline void UseLanguage(const QString &lang)
{
    const int id = lang == "es" ? 1034 : 1033;
    LanguageID = TextLanguage = id;
    AppPath = TAVRIN_APP_DIR;
    HelpFile = BuiltHelpFile(lang);
}
