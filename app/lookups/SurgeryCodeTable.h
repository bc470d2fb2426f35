#pragma once
// Shows a site-specific surgery table as a pick list in the table window
// frmCollabLookup: its title, notes (bold) and footnotes, and one grid row
// per code. A table name the code database lacks (or none, when no table
// applies to the site) gives a message instead; the program goes on.

#include "frmCollabLookup.h"

#include <QString>

// The sheet of a surgery table as read (DbError when it is missing).
frmCollabLookup::Sheet ReadSurgerySheet(const QString &table);
void ShowSurgeryCodeTable(const QString &table);
