#pragma once
// Settings of the program kept outside the databases (QSettings of the
// user's profile).
#include <QString>
#include <QVariant>

// A yes/no setting read from a database row: Null reads as off, any value
// other than 0 as on.
bool SettingIsOn(const QVariant &value);

// The password of protected abstracts databases; empty when none is set.
QString ReadDatabasePasswordSetting();

// The user id the program is shipped with: a login with it is followed by
// the user window, so that a real user is set up. "TV1" unless set.
QString ReadFactoryDefaultUserIDSetting();

// The folder the online upgrade looks in for a newer program (see
// UpgradeClient.h); empty, as it is unless set, offers no upgrade.
QString ReadUpgradeSourceSetting();
