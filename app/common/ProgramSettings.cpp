/*
 * Opens the user's settings afresh for each read, so a changed value counts at the next call; a
 * missing key gives the fallback named here, or empty text.
 */
#include "ProgramSettings.h"

#include <QSettings>

QString ReadDatabasePasswordSetting()
{
    QSettings settings("Tavrin", "Tavrin");
    return settings.value("Database/Password").toString();
}

QString ReadFactoryDefaultUserIDSetting()
{
    QSettings settings("Tavrin", "Tavrin");
    return settings.value("Login/FactoryDefaultUserID", "TV1").toString();
}

QString ReadUpgradeSourceSetting()
{
    QSettings settings("Tavrin", "Tavrin");
    return settings.value("Upgrade/SourceFolder").toString();
}

bool SettingIsOn(const QVariant &value)
{
    // Text that is no number converts to 0 and so reads as off, while -1 reads as on.
    return !value.isNull() && value.toInt() != 0;
}
