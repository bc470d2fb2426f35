/*
 * Reads from the master's layout which columns hold the two items, then shortens their
 * three-character codes in every table of the work database that has such a column.
 */
#include "CsCodeWidths.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QStringList>

void NarrowCsCodes(db::Connection &work, const QString &masterSchema)
{
    const QString master = db::quoteIdent(masterSchema);
    QStringList columns;
    {
        db::Recordset rs;
        // Only a layout width of 2 selects a column; if the master gives these items another
        // width, nothing is changed.
        rs.OpenWith("SELECT FieldName FROM " + master + ".NAACCRLayout11 WHERE NAACCR_Item_No IN (2810, 2830) "
                    "AND FieldLength = 2",
                    {}, work, db::adOpenStatic, db::adLockReadOnly);
        for (; !rs.EOF_(); rs.MoveNext())
            columns.append(rs.value("FieldName").toString());
    }
    for (const QString &table : db::tableNames(work)) {
        for (const QString &name : columns) {
            const QString column = db::findColumn(work, table, name);
            if (column.isEmpty())
                continue;
            const QString c = db::quoteIdent(column);
            // '120' becomes '12' and '999' becomes '99', while '125' is not matched and stays. 888
            // and 999 need their own cases because they do not end in 0. Results have two
            // characters, so a second run changes nothing.
            work.Execute("UPDATE " + db::quoteIdent(table) + " SET " + c + " = CASE " + c
                      + " WHEN '888' THEN '88' WHEN '999' THEN '99' ELSE substr(" + c + ", 1, 2) END"
                        " WHERE length(" + c + ") = 3 AND (" + c + " IN ('888', '999') OR substr(" + c + ", 3, 1) = '0')");
        }
    }
}
