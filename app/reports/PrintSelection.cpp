/*
 * Turns the ticked criteria into an SQL condition with its values to bind, or into a refusal to
 * show the user. BuildPrintCondition stops at the first criterion it cannot use, so callers must
 * test accepted before they read where. Texts and values are appended together, which keeps the
 * values in the order of the ? marks.
 */
#include "PrintSelection.h"

#include "AbstractIdList.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "ProjectTables.h"
#include "TextRoutines.h"

#include <QDate>
#include <QStringList>

namespace {

PrintCondition refuse(const QString &text, const QString &title, int style = MsgStyle::OKOnly)
{
    PrintCondition c;
    c.accepted = false;
    c.refusal = text;
    c.refusalTitle = title;
    c.refusalStyle = style;
    return c;
}

} // namespace

bool DateBoxEmpty(const QString &typed)
{
    // An untouched mask has no digit and counts as empty; a half-typed date has one, so it is
    // refused as invalid instead of missing.
    for (const QChar c : typed)
        if (c.isDigit())
            return false;
    return true;
}

QString TypedDateToIso(const QString &typed)
{
    const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("MM/dd/yyyy"));
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

PrintCondition BuildPrintCondition(const PrintCriteria &in)
{
    PrintCondition out;
    out.hospitalShown = in.hospitalId;
    // Overrides the other criteria, which are not even checked.
    if (in.all) {
        out.all = true;
        return out;
    }
    QStringList parts;
    const auto range = [&](const QString &column, const QString &from, const QString &to, int incomplete)
        -> bool {
        if (DateBoxEmpty(from) || DateBoxEmpty(to)) {
            out = refuse(TextByNumber(incomplete), ProgramTitle());
            return false;
        }
        const QString isoFrom = TypedDateToIso(from), isoTo = TypedDateToIso(to);
        if (isoFrom.isEmpty() || isoTo.isEmpty()) {
            out = refuse(TextByNumber(1002), TextByNumber(192), MsgStyle::Critical);
            return false;
        }
        // Only the day part of the stored text is compared, so the last day counts in full: up to
        // 2024-03-05 includes 2024-03-05 14:30. ISO days sort correctly as text.
        parts << QStringLiteral("%1 IS NOT NULL AND substr(%1, 1, 10) BETWEEN ? AND ?").arg(column);
        out.values << isoFrom << isoTo;
        return true;
    };

    if (in.onlyUnexported)
        parts << QStringLiteral("DateOffLoaded IS NULL");
    if (in.dateOffLoaded && !range(QStringLiteral("DateOffLoaded"), in.offLoadedFrom, in.offLoadedTo, 1114))
        return out;
    if (in.dateCreated && !range(QStringLiteral("DateCreated"), in.createdFrom, in.createdTo, 996))
        return out;
    if (in.hospital) {
        const QString shown = in.hospitalId.size() < 10 ? PadValue(in.hospitalId, QStringLiteral("Y"), 10)
                                                       : in.hospitalId;
        out.hospitalShown = shown;
        parts << QStringLiteral("RepHosp = ?");
        out.values << shown;
    }
    if (in.abstractor) {
        parts << QStringLiteral("Abstractor = ?");
        out.values << in.abstractorId.trimmed();
    }
    if (in.caseIds) {
        const AbstractIdList ids = ParseAbstractIdList(in.caseIdList);
        if (!ids.accepted) {
            // refuse() builds a fresh condition, so the filled hospital code is saved first and
            // put back for the box.
            const QString shown = out.hospitalShown;
            out = refuse(ids.refusal, ids.refusalTitle);
            out.hospitalShown = shown;
            return out;
        }
        // An accepted list with an empty condition adds nothing and does not narrow the selection.
        if (!ids.condition.isEmpty()) {
            parts << ids.condition;
            out.values << ids.values;
        }
    }
    if (in.project) {
        // A column name cannot be bound to a ? mark, so it comes from ProjectColumnName and not
        // from the typed text; an empty name refuses the criterion.
        const QString column = ProjectColumnName(ParseProjectId(in.projectId.trimmed()));
        if (column.isEmpty()) {
            const QString shown = out.hospitalShown;
            out = refuse(TextByNumber(1003), ProgramTitle());
            out.hospitalShown = shown;
            return out;
        }
        parts << column + QStringLiteral(" <> 0");
    }
    // With nothing ticked this is empty while all stays false, so a caller can tell the two cases
    // apart.
    out.where = parts.join(QStringLiteral(" AND "));
    return out;
}
