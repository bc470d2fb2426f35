#pragma once
// The rows a pick-list window shows: read from a code table for a fill
// (ordered by label), or those matching the words of a search.

#include <QList>
#include <QString>
#include <QStringList>

struct LookupRow {
    QString help;  // HelpID (help-topic number), "" when the table has none
    QString code;  // value, or value + "/" + behaviour in the histology lists
    QString label; // the description
};

// What a table offers to a list: which columns it has and its order.
struct LookupSource {
    QString table;
    bool help = false;      // HelpID into column 0
    bool behaviour = false; // code + "/" + strHistologyBehaviour
    bool byValue = false;   // ordered by code, else by label
};

// The sources of the site and histology windows' fills, and of a generic
// table (code and label only); all ordered by label.
LookupSource SitesSource(const QString &table);
LookupSource HistologySource(const QString &table);
LookupSource GenericSource(const QString &table);
// The table the word search reads for the current item: place of birth
// (250), sites (400), ICD-O-2 (420) and ICD-O-3 (522) histology, place of
// death (1940), the hospital codes for any other item.
LookupSource SearchSourceFor(int itemNo);

// Every row of the source's table. DbError when the table or a column is missing.
QList<LookupRow> ReadLookupRows(const LookupSource &source);
// The rows whose label or code contains every word of the text (blanks
// separate words; an empty text matches every row with a label or a code).
// Each word is a bound parameter: a quote matches itself, the database's
// pattern characters keep their meaning, letter case is ignored for
// every letter (accented ones included).
QList<LookupRow> SearchLookupRows(const LookupSource &source, const QString &text);
