#pragma once
// Whether a database failure means that another program holds the file
// for writing beyond the busy time-out (SQLite's "database is locked"), in
// which case trying again later can succeed.

#include "DbError.h"

namespace hl {

inline bool isBusy(const db::DbError &e)
{
    return e.number() == db::DbError::InUse || e.description().contains(QLatin1String("database is locked"))
           || e.description().contains(QLatin1String("database is busy"));
}

} // namespace hl
