#pragma once
// Blanking for a new abstract: empties the in-memory abstract (CurrentLayout)
// and the data-entry window so that a new case can be typed or an abstract
// loaded into a clean window. The one place where the display type's default
// values and the program's own values (vendor name, record type and version)
// enter a new abstract. The New and Open commands call it before they fill
// the window.

#include <QString>

// A failure stops it where it happened, with the message "Error displaying
// fields, check Display Type. ..."; what was cleared stays cleared.
void ClearAbstract();

// The program's own record type ("A") and record version (CurNAACCRVersion,
// "B" for version 11) into items 10 and 50 of the open abstract and their
// grid cells: a copy or a recovered work file becomes an abstract the
// program makes, which the export writes and the import takes.
void SetRecordIdentity();
