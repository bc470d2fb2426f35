#pragma once
// The layout tables of the registry and doctor query imports (RQSV1,
// DQSV1): one row per field of the record: the column's name (its first 15
// characters, trimmed), start column, length, type letter ("N" number, "S"
// text, "D" date) and idx. A layout is refused, naming the fault, when it
// has no rows or more than 20, a Null cell, or a name that is no plain
// identifier (letters, digits and "_", not starting with a digit).

#include "Connection.h"

#include <QString>
#include <QVector>
#include <stdexcept>

struct ReferenceField {
    QString name;
    int start = 0;
    int length = 0;
    QChar type;
    int idx = 0;
};

class LayoutRefused : public std::runtime_error
{
public:
    explicit LayoutRefused(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

constexpr int MostLayoutRows = 20;

// Reads "SELECT * FROM <table>" in the order the database returns. Throws
// LayoutRefused, or DbError when the table cannot be read.
QVector<ReferenceField> LoadReferenceLayout(const db::Connection &connection, const QString &table);
// A name a table or column may be given without risk: letters, digits, "_".
bool IsPlainIdentifier(const QString &name);
// The name quoted for SQL.
QString QuotedName(const QString &name);

// The INSERT into `table` of the layout's fields whose type letter is one
// of `types`, in layout order ("DEFAULT VALUES" when none is), and the
// places in the layout of the fields it takes.
struct LayoutInsert {
    QString sql;
    QVector<int> fields;
};
LayoutInsert BuildLayoutInsert(const QString &table, const QVector<ReferenceField> &layout, const QString &types);
