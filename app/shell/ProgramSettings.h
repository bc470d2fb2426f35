#pragma once
// Settings of the program kept outside the databases (QSettings of the
// user's profile).
#include <QString>

// The password of protected abstracts databases; empty when none is set.
QString ReadDatabasePasswordSetting();
