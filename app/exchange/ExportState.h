#pragma once
// What the export window hands on to the writer, the preview and the export
// log after a Select: the selected abstracts, the kinds of criteria used,
// the sort order chosen in the preview, and the export type of a delimited
// export. SearchSql and SqlText (ProgramState.h) carry the query texts.

#include "Abstract.h"

#include <QString>
#include <memory>

// The abstracts a Select chose, kept as their condition and their number
// rather than as rows: a selection of 100,000 abstracts costs no memory.
// The preview opens them again; the export reads the condition itself.
class SelectedAbstracts
{
public:
    // `condition` empty with `all` for every abstract.
    SelectedAbstracts(bool all, const QString &condition, qint32 count);
    qint32 RecordCount() const { return m_count; }
    // The chosen abstracts through the data-object library, in the order
    // the Select has always opened them. Throws as the library does.
    std::shared_ptr<hl::Abstract> Open() const;

private:
    bool m_all;
    QString m_condition;
    qint32 m_count;
};
// Counts the abstracts of a condition (every abstract with `all`) without
// reading them. Throws when the condition does not run.
qint32 CountSelectedAbstracts(bool all, const QString &condition);

// The abstracts of the last Select that built its selection; empty (null)
// when none did or the last one was refused.
extern std::shared_ptr<const SelectedAbstracts> ExportAbstracts;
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
