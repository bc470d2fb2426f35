#pragma once
// Collaborative Staging of the open abstract: twenty input values of the
// layout go on the data card, the staging library computes the derived
// fields, and the result window shows them with the library's message and
// an interpretation of its error flags; its OK writes the fields (an
// interpreted error empties them at once). Also the item tests the entry
// screen and printing use, and the display text of a stored derived code.

#include <QString>

#include <cstdint>

// Computes and shows the result window modally; always returns "". Does
// nothing when the diagnosis year is before 2004, 9999 or no valid date.
// A missing library, library function or layout field is reported and the
// abstract stays as it was.
QString ComputeCollaborativeStage();

// Whether the diagnosis date of the open abstract allows a computation.
bool DiagnosisYearAllowsStaging();

// The lines interpreting the error flags for the groups CSCalculationPref
// selects, each ended by CR LF; "" when none applies.
QString CsReturnCodeText(int32_t flags);

bool IsSurgeryCodeItem(int itemNo);
bool IsCsDerivedItem(int itemNo);
bool IsCsInputItem(int itemNo);

// The library's display text of a derived code ("" when it gives none);
// `code` takes back the library's copy of it.
QString CsDisplayText(int itemNo, QString &code);

// F5 on a derived item and the save prompt's recomputation (see
// CodeLookups in Subsystems.h).
void ComputeStagingFromEntry();
void RecomputeStagingForSave();
