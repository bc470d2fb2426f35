#pragma once
// The two builders of the print work table PrtFile: one row per printed
// field of an abstract with its label, its value followed by the label of
// its code, its section and a running group number.
//
// GeneratePrintFile formats the print range selection in AbstractRecords,
// showing its progress in the print range window, and prints each abstract
// right after formatting it (PrintToPrinter) or has the whole selection
// written to the print text file; it records the run in PRINTLOG.
// GenerateCurrentPrintFile formats the one open abstract for its preview,
// silently. They differ where the range run is the older form: the empty
// test of a value, the staging suffix of staging inputs, the site and
// histology the surgery table is chosen by, and the section of a field
// without one.
//
// A failing query or label lookup stops either builder with a message that
// names the abstract; the range run then adds no PRINTLOG row.

#include <QString>

class QLabel;
class QProgressBar;

// The print range window's panels the range run writes while it works.
struct PrintPanels {
    QLabel *search = nullptr;        // pnlSearch
    QLabel *status = nullptr;        // pnlStatus1
    QProgressBar *overall = nullptr; // pnlStatus
    QProgressBar *field = nullptr;   // pnlStatus2
};

// True when the run formatted (and printed or wrote) the whole selection.
bool GeneratePrintFile(const PrintPanels &panels = PrintPanels());
bool GenerateCurrentPrintFile();

// The header values of an abstract's rows: the name trimmed, the id
// right-aligned in 10 ("Unknown" when missing), the hospital code
// zero-filled to 15 and followed by its label.
struct PrintHeader {
    QString name;
    QString absRefId;
    QString repHosp;
};
PrintHeader PrintHeaderValues(const QString &namex, const QString &absRefId, const QString &hospital);

// What a printed value reads: the value and the label of its code.
struct PrintedValueSource {
    bool rangeRun = true;
    QString fieldName; // the layout's FieldName
    int itemNo = 0;
    QString value;
    // The abstract's behaviours, states, primary site and ICD-O-3 histology.
    QString behaviourIcdO2, behaviourIcdO3, stateAtDx, stateCurrent, site, histologyIcdO3;
};
QString PrintedValue(const PrintedValueSource &source);
