#pragma once
// Configurations stored before the program had display types name none, and
// the entry window cannot show an abstract without one. The upgrade gives
// such a configuration the first display type the database holds (the
// shipped "DEFAULT"); a name already chosen is kept.

namespace db {
class Connection;
}

// Runs inside the upgrade's transaction on the rebuilt abstracts database.
void NameDisplayTypeInConfigurations(db::Connection &work);
