#pragma once
// The help context ids the program's windows open besides the NAACCR item
// numbers of their fields (which are their own help contexts).

#include <array>

namespace help_context {
constexpr int Default = 10000;          // the default topic (command 0)
constexpr int FindAbstract = 10120;     // find and open, delete search
constexpr int PrintRange = 10140;
constexpr int Projects = 10150;
constexpr int CriticalFields = 10155;
constexpr int DisplayTypes = 10160;
constexpr int DisplayFields = 10165;
constexpr int Users = 10170;
constexpr int AdminPassword = 10172;
constexpr int ExportSelection = 10175;
constexpr int ExportLog = 10185;
constexpr int Import = 10190;
constexpr int ImportLog = 10200;
constexpr int PreferencesEdits = 10216; // system configuration, tab 0
constexpr int EditResults = 10217;      // edits tab of the entry window
constexpr int AbstractProjects = 10218; // projects tab of the entry window
constexpr int RegistryQuerySearch = 10220;
constexpr int DoctorSearch = 10225;
constexpr int RegistryQueryImport = 10230;
constexpr int DoctorImport = 10235;
constexpr int HospitalImport = 10240;
constexpr int Backup = 10250;
constexpr int Restore = 10252;
constexpr int SummaryStatusReport = 10255;
constexpr int SelectedCasesReport = 10270;
constexpr int PreferencesGeneral = 10275; // system configuration, tab 1
constexpr int CompletionStatusReport = 10280;
constexpr int Login = 10360;
constexpr int PreferencesConfigurations = 10370; // system configuration, tab 2

// Every fixed id above: each must open a topic of its own.
constexpr std::array<int, 29> All = {
    Default, FindAbstract, PrintRange, Projects, CriticalFields, DisplayTypes, DisplayFields,
    Users, AdminPassword, ExportSelection, ExportLog, Import, ImportLog, PreferencesEdits,
    EditResults, AbstractProjects, RegistryQuerySearch, DoctorSearch, RegistryQueryImport,
    DoctorImport, HospitalImport, Backup, Restore, SummaryStatusReport, SelectedCasesReport,
    PreferencesGeneral, CompletionStatusReport, Login, PreferencesConfigurations};
} // namespace help_context
