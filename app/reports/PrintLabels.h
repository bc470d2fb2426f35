#pragma once
// The labels a printed code is followed by: the code lookups' label
// routines, the staging display text of a derived staging code and the
// item tests that choose between them. The program uses the installed code
// lookups; tests install their own labels.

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
    // The staging library's display text of a derived code; empty when the
    // library reports a failure.
    virtual QString CsDisplayText(int itemNo, const QString &code);
    // The items whose printed value takes a surgery-table label (1290, 670),
    // a derived staging display text and the staging inputs.
    virtual bool IsSurgeryCodeItem(int itemNo);
    virtual bool IsCsDerivedItem(int itemNo);
    virtual bool IsCsInputItem(int itemNo);
};

PrintLabels &printLabels();
// nullptr puts the program's labels back; the caller keeps ownership.
void installPrintLabels(PrintLabels *labels);
