/*
 * Opens QSettings afresh at every call, so a changed value is seen next time.
 */
#include "ProgramSettings.h"

#include <QSettings>

QString ReadDatabasePasswordSetting()
{
    QSettings settings("Tavrin", "Tavrin");
    return settings.value("Database/Password").toString();
}
