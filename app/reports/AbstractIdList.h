#pragma once
// The abstract-id list typed in a selection window ("1,3,5-8,12"): ids and
// ranges separated by commas, read into one parenthesised condition on
// AbsRefID whose ? marks take the numbers. A list that does not read is
// refused with the message of its first bad item, in reading order.

#include <QString>
#include <QVariantList>

struct AbstractIdList {
    bool accepted = true;
    // "(AbsRefID = ? OR AbsRefID BETWEEN ? AND ?)"; empty for an empty list.
    QString condition;
    QVariantList values;
    int alternatives = 0;
    // When refused: the message and its title (fixed texts, not translated).
    QString refusal;
    QString refusalTitle;
};

AbstractIdList ParseAbstractIdList(const QString &text);
