#pragma once
// Shows a Collaborative Staging schema table of a primary site and ICD-O-3
// histology as a pick list in frmCollabLookup, all of it read from the
// staging library before the window changes. No schema for the codes, or
// no library, gives a message instead.

#include "frmCollabLookup.h"

#include <QString>

namespace staging {
class Calls;
}

// The table as the library serves it for a schema number.
frmCollabLookup::SchemaSheet ReadSchemaSheet(staging::Calls &calls, int schema, int table);
void ShowCsSchemaTable(const QString &site, const QString &histology, int table);
