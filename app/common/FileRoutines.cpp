/*
 * Tests for a file by a directory listing when the name holds wildcards, and by a case-blind
 * search otherwise.
 */
#include "FileRoutines.h"

#include "Catalog.h"

#include <QDir>
#include <QFileInfo>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo given(path);
    const QString name = given.fileName();
    if (name.isEmpty())
        return false;
    const QDir folder = given.dir();
    // QDir::Files without QDir::Hidden leaves hidden files out, matching the isHidden test below.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return !folder.entryList({name}, QDir::Files).isEmpty(); // name filters ignore case
    const QFileInfo found(db::findFileNoCase(folder.path(), name));
    return found.isFile() && !found.isHidden();
}
