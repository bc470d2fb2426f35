#pragma once
// The labels a printed code is followed by: the code lookups' label
// routines and the staging library's display text of a derived staging
// code. The program uses the installed code lookups and the staging
// library; tests install their own labels.

#include <QString>

class PrintLabels
{
public:
    virtual ~PrintLabels() = default;
    virtual QString HistologyIcdO2Label(const QString &code, const QString &behaviour);
    virtual QString HistologyIcdO3Label(const QString &code, const QString &behaviour);
    virtual QString CountyLabel(const QString &county, const QString &state);
    virtual QString PlaceOfDeathLabel(const QString &code);
    virtual QString PlaceOfBirthLabel(const QString &code);
    virtual QString PrimarySiteLabel(const QString &code);
    virtual QString CodeLabel(const QString &table, const QString &code);
    virtual QString SurgeryTableForSite(const QString &site, const QString &histology);
    virtual QString PromptLabel(int itemNo, const QString &code);
    // The staging library's display text of a derived code: tables 1 to 9
    // for items 2940, 2960, 2980, 3000, 3010, 3020, 2950, 2970 and 2990,
    // table 0 for any other; empty when the library reports a failure.
    virtual QString CsDisplayText(int itemNo, const QString &code);
};

PrintLabels &printLabels();
// nullptr puts the program's labels back; the caller keeps ownership.
void installPrintLabels(PrintLabels *labels);

// The items whose printed value takes a surgery-table label (1290, 670), a
// derived staging display text (2940 to 3050 in steps of 10) and the
// staging inputs (390, 400, 522, 820, 830 and 2800 to 2930 in steps of 10).
bool IsSurgeryCodeItem(int itemNo);
bool IsCsDerivedItem(int itemNo);
bool IsCsInputItem(int itemNo);
