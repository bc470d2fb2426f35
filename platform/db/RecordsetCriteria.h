#pragma once
// Comparing values the way the record sets do (Null first, numbers as
// numbers, text without regard to case) and the one-condition criteria of
// Find ("Column op value").

#include <QString>
#include <QVariant>

namespace db {

// <0, 0, >0. Null sorts before every value.
int compareValues(const QVariant &a, const QVariant &b);

struct Criterion {
    QString column;
    QString op;       // = <> < > <= >= LIKE
    QVariant value;   // Null for "= Null"
    bool matches(const QVariant &fieldValue) const;
};

// Throws DbError naming the criteria text when it cannot be read.
Criterion parseCriterion(const QString &criteria);

} // namespace db
