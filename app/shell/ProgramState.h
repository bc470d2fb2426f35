#pragma once
// The program-wide variables: the state the whole program shares, set at
// start-up or on first use and touched by the one window thread only.
// They keep the names the rest of the program knows them by. Each concern
// has its own section here and its own reset routine in ProgramState.cpp;
// ResetProgramState() puts every variable back to its start value, so a
// test can begin from a known state.

#include "Recordset.h"

#include <QString>

// ---- Start and version -------------------------------------------------
// The program's version text, "2.3.0 (02/01/2008)": major.minor.revision
// and the date the program file was last written, month first. Written
// once by Main; read by the splash, the About box and the vendor item.
extern QString AppVersion;
// The crash-recovery work file is written only while this is set (Main
// sets it; nothing clears it).
extern bool UseWorkFile;

// ---- Language ----------------------------------------------------------
// 1033 English or 1034 Spanish; 0 until the master copy has been read. It
// alone decides the order of day and month in displayed dates. The text
// language (TextLanguage, MlStringModule.h) is set at the same moment.
extern int LanguageID;

// ---- Open abstract -----------------------------------------------------
// An abstract is shown on the data-entry window.
extern bool AbstractOpen;
// The open abstract holds unsaved changes; written only by SetModified.
extern bool AbstractChanged;

// ---- Field-list editors ------------------------------------------------
// The active list or pending action of the field-list editors ("Display",
// "From", "To", "Section", ...); read by MoveListItem.
extern QString ListContext;

// ---- Validation engine -------------------------------------------------
// The engine's version text, kept by the engine start; shown by the About box.
extern QString EngineVersion;

// ---- Shared query result ----------------------------------------------
// The one query result that searches, selections and print queries reuse,
// opened by OpenSharedRecordset (SharedRecordset.h); a new, unopened record
// set stands for "nothing".
extern db::Recordset SharedRecordset;

// Puts every program-wide variable back to its start value.
void ResetProgramState();
