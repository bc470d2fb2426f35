#pragma once
// What the export window hands on to the writer, the preview and the export
// log after a Select: the selected abstracts, the kinds of criteria used,
// the sort order chosen in the preview, and the export type of a delimited
// export. SearchSql and SqlText (ProgramState.h) carry the query texts.

#include "Abstract.h"

#include <QString>
#include <memory>

// The abstracts of the last Select that built its selection; empty (null)
// when none did or the last one was refused.
extern std::shared_ptr<hl::Abstract> ExportAbstracts;
// One selection digit per ticked criterion, in digit order (8 for all abstracts).
extern QString SelectionTypes;
// The ORDER BY list chosen in the preview; empty for the default order.
extern QString ExportOrder;
// The export type chosen in the field-set window, -1 for none.
extern int ExportTypeID;
// The field-set window was left with Cancel: the export stops.
extern bool ExtractCancel;

void ResetExportState();

#include <QDateTime>

// The moment the export being run started (date and time to the second),
// taken once by the Export command; the marks of its abstracts carry it.
extern QDateTime ExportStamp;
