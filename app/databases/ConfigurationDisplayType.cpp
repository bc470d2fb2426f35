/*
 * Fills missing display names with a single UPDATE, taking the name with the lowest DisplayID;
 * NULL, empty and all-blank names count as missing.
 */
#include "ConfigurationDisplayType.h"

#include "Catalog.h"
#include "Connection.h"

#include <QString>

void NameDisplayTypeInConfigurations(db::Connection &work)
{
    const QString table = QStringLiteral("Preferences");
    // The UPDATE would fail on an absent table or column, so a database without them is left
    // untouched.
    if (!db::tableExists(work, table) || !db::columnExists(work, table, QStringLiteral("DisplayName"))
        || !db::tableExists(work, QStringLiteral("DisplayTypes")))
        return;
    // 9999 is the all-fields entry, never a stored display type.
    work.Execute(QStringLiteral("UPDATE main.Preferences SET DisplayName = (SELECT DisplayName FROM main.DisplayTypes "
                                "WHERE DisplayID <> 9999 ORDER BY DisplayID LIMIT 1) "
                                "WHERE IFNULL(TRIM(DisplayName), '') = ''"));
}
