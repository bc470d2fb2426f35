#pragma once
// The program-wide settings a configuration carries (one Preferences row):
// staging, the abstractor, vendor and age fills, the address copy, the
// export choices and the completion date's handling. One routine reads them
// from a row; the start, a change of configuration, the loading of a
// configuration into the engine and the export window each take what they
// need of it.

#include <QString>
#include <optional>

namespace db {
class Recordset;
}

// The settings of one Preferences row. A setting is empty when the table
// lacks its column (an older database) or there is no row; a Null reads as
// off or 0, a Null export format as "F".
struct ConfigSettings {
    std::optional<int> csCalculation;          // CSCalculation
    std::optional<bool> autoFillAbstractor;    // AutoFillAbstractor
    std::optional<bool> autoFillVendor;        // AutoFillVendor
    std::optional<int> exportAll;              // ExportAllAbstracts
    std::optional<int> autoFillAge;            // AutoFillAge
    std::optional<bool> copyDx;                // CopyDx
    std::optional<bool> changeDtCaseCompleted; // ChangeDtCaseCompleted
    std::optional<QString> defaultExportFormat; // DefaultExportFormat
};

// The settings of the row's current record; every one empty when the
// record set is past its last row.
ConfigSettings ReadConfigSettings(const db::Recordset &row);

// Takes the settings of the row's current record into the program-wide
// variables. A column the table lacks leaves its setting as it is, except
// DefaultExportFormat, which is then "F".
void TakeConfigSettings(const db::Recordset &row);
