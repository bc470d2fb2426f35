/*
 * Reads a layout table into a list of checked fields and builds from such a list an INSERT with
 * one ? mark for each field of the wanted types. Loading throws at the first fault, so a layout
 * that is returned has passed for all its rows. The values bound to the INSERT must follow
 * LayoutInsert.fields, which gives the layout place for each mark in turn.
 */
#include "ReferenceLayout.h"

#include "MlStringModule.h"
#include "Recordset.h"

#include <QRegularExpression>

bool IsPlainIdentifier(const QString &name)
{
    // At least one character is required, so an empty name fails too. The pattern is static and
    // compiled once.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString QuotedName(const QString &name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b". The copy is needed because
    // replace changes the string in place.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QVector<ReferenceField> LoadReferenceLayout(const db::Connection &connection, const QString &table)
{
    db::Recordset rows;
    rows.OpenRows(db::RowQuery::of(table), connection, db::adOpenStatic, db::adLockReadOnly);
    const int count = rows.RecordCount();
    if (count == 0)
        throw LayoutRefused(TextByNumber(2358).arg(table));
    if (count > MostLayoutRows)
        throw LayoutRefused(TextByNumber(2359).arg(table).arg(count).arg(MostLayoutRows));

    QVector<ReferenceField> fields;
    const QStringList columns = {QStringLiteral("FieldName"), QStringLiteral("ColumnStart"),
                                 QStringLiteral("FieldLength"), QStringLiteral("datatype"), QStringLiteral("idx")};
    for (int row = 1; !rows.EOF_(); ++row, rows.MoveNext()) {
        QVariantList values;
        for (const QString &column : columns) {
            const QVariant v = rows.value(column);
            // A cell holding only blanks is refused like a Null; the row number in the message
            // counts from 1.
            if (v.isNull() || v.toString().trimmed().isEmpty())
                throw LayoutRefused(TextByNumber(2360).arg(table).arg(row).arg(column));
            values << v;
        }
        ReferenceField field;
        // Cut to 15 characters before the trim, so the identifier test below judges the shortened
        // name.
        field.name = values[0].toString().left(15).trimmed();
        field.start = values[1].toInt();
        field.length = values[2].toInt();
        // The blank test above ensures that there is a character to take; "numeric" gives N.
        field.type = values[3].toString().at(0).toUpper();
        field.idx = values[4].toInt();
        if (!IsPlainIdentifier(field.name))
            throw LayoutRefused(TextByNumber(2361).arg(table, field.name));
        fields << field;
    }
    return fields;
}

LayoutInsert BuildLayoutInsert(const QString &table, const QVector<ReferenceField> &layout, const QString &types)
{
    LayoutInsert insert;
    QStringList names, marks;
    for (int j = 0; j < layout.size(); ++j) {
        // With types "NS" and a layout of N, D, S, the fields become 0 and 2 and the SQL gets two
        // marks.
        if (!types.contains(layout[j].type))
            continue;
        insert.fields << j;
        names << QuotedName(layout[j].name);
        marks << QStringLiteral("?");
    }
    // SQLite does not accept an empty column list, hence the separate form. `table` is inserted
    // unquoted, so it has to be a name that is valid as it stands.
    insert.sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return insert;
}
