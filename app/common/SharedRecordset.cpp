/*
 * Runs each query into the one shared record set, which ends the result of the call before; a
 * count of 0 can mean no rows or a failure.
 */
#include "SharedRecordset.h"

#include "ProgramState.h"
#include "Recordset.h"

#include <exception>

int OpenSharedRecordset(const db::Connection &connection, const QString &sql, const QVariantList &params)
{
    try {
        if (SharedRecordset.isOpen())
            SharedRecordset.Close();
        if (connection.isNull())
            return 0;
        SharedRecordset.OpenWith(sql, params, connection, db::adOpenStatic, db::adLockReadOnly);
        return SharedRecordset.RecordCount();
    } catch (const std::exception &) {
        // Closing after a failed open may throw as well; this inner catch keeps it from reaching
        // the caller.
        try {
            if (SharedRecordset.isOpen())
                SharedRecordset.Close();
        } catch (const std::exception &) {
        }
        return 0;
    }
}
