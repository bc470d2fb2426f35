#pragma once
// The abstract print report over the print work table PrtFile: a page
// header with the abstract's name, id and hospital, the rows grouped by
// group number and section, "Page n of N" at the foot of each page and an
// end line naming the loaded configuration's display type.
//
// ShowAbstractPrintReport runs it in one of three ways:
//   PrintCurrentAbstract: formats the open abstract (GenerateCurrentPrintFile)
//     and shows the report in the modal preview window;
//   else PrintToPrinter: prints the table (one abstract of a range run) on
//     the program's printer without a dialog;
//   else: writes the table (the whole range) as plain text into the print
//     text file, without page header values or page numbers, replacing it.

#include "ReportDefinition.h"

// True when the report was shown, printed or written; a failure has been
// reported to the user.
bool ShowAbstractPrintReport();

// DataReport_Print, its captions set by number.
report::ReportDefinition AbstractPrintDefinition();
