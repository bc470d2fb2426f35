#pragma once
// Whether a database failure means that another program holds the file
// for writing beyond the busy time-out (SQLite's "database is locked"), in
// which case trying again later can succeed.

#include "DbError.h"
#include "HLError.h"

namespace hl {

inline bool isBusyDescription(const QString &description)
{
    return description.contains(QLatin1String("database is locked"))
           || description.contains(QLatin1String("database is busy"));
}

inline bool isBusy(const db::DbError &e)
{
    return e.number() == db::DbError::InUse || isBusyDescription(e.description());
}

// An error of this library that a busy database caused carries its text.
inline bool isBusy(const HLError &e)
{
    return isBusyDescription(e.description());
}

} // namespace hl
