#pragma once
// The export selection: the ticked criteria of the export window turned into
// one condition over the abstracts table. The query text is stored with the
// export and run again later, so it is complete SQL in which every typed
// value stands as a checked literal: dates as ISO text, ids, bounds and the
// project as the numbers read, the hospital and the abstractor as quoted
// texts with their quotes doubled.

#include "DateMask.h"

#include <QDate>
#include <QString>

// A typed date of the date inputs in the display order of the language
// (MM/DD/YYYY, DD/MM/YYYY in Spanish); invalid when it is no calendar date.
QDate ReadTypedDate(const QString &text);
bool IsEmptyDateText(const QString &text);

// A refusal: the message box's text, title and style.
struct SelectionRefusal {
    QString text;
    QString title;
    int style = 0;
    bool refused() const { return !text.isEmpty(); }
};

// The abstract-id list of the id input ("1,3,5-8,12") as the tests of its
// condition, " ABSREFID = 1 or ABSREFID = 3 or ABSREFID between 5 and 8 ...";
// empty for an empty text. A list that does not read is refused, and no
// part of it is used.
struct IdRangeResult {
    QString condition;
    SelectionRefusal refusal;
};
IdRangeResult AbsIdRangeText(const QString &text);

// A text the platform's general number test accepts (blanks around it, a
// sign, a decimal point, an exponent), written as the number it reads;
// empty when it is no number.
QString NumberLiteral(const QString &text);

// The ticked criteria and the texts of their inputs.
struct SelectionCriteria {
    bool all = false, onlyUnexported = false, dateExported = false, dateCreated = false, dxDate = false;
    bool hospital = false, abstractor = false, abstractIds = false, project = false;
    QString exportedFrom, exportedTo, createdFrom, createdTo, dxFrom, dxTo;
    QString hospitalText, abstractorText, idsText, projectText;
    bool anyTicked() const;
};

// What a Select builds: the condition (SqlText), the query (SearchSql),
// the selection digits, and the hospital code as the input shows it after
// padding; or the refusal that ends the Select.
struct SelectionQuery {
    QString searchSql;
    QString sqlText;
    QString selectionTypes;
    QString paddedHospital;
    SelectionRefusal refusal;
};
// Builds the selection from ticked criteria (the caller has checked that
// at least one is ticked).
SelectionQuery BuildSelectionQuery(const SelectionCriteria &criteria);

// The condition clauses of the date ranges (ISO dates, both ends included);
// a missing or invalid date counts as 1800-01-01.
QString ExportedDateClause(const QDate &from, const QDate &to);
QString CreatedDateClause(const QDate &from, const QDate &to);
QString DxDateClause(const QDate &from, const QDate &to);
// The clause of the never-exported criterion, found again by the export.
constexpr const char NeverExportedClause[] = "DATEOFFLOADED is NULL";
