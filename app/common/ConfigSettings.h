#pragma once
// The program-wide settings a configuration carries (one Preferences row):
// staging, the abstractor, vendor and age fills, the address copy, the
// export choices and the completion date's handling. One routine takes
// them from a row, for the start and for a change of configuration alike.

namespace db {
class Recordset;
}

// Reads the settings from the row's current record. A column the table
// lacks (an older database) leaves its setting as it is, except
// DefaultExportFormat, which is then "F"; a Null reads as off or 0, a Null
// export format as "F".
void TakeConfigSettings(const db::Recordset &row);
