#pragma once
// The values the work-file child process puts into every field before it
// writes its snapshot and is killed: empty values, separators inside values
// and a line break among them.
#include <QString>

inline QString snapshotValue(int fieldIndex)
{
    if (fieldIndex % 5 == 0)
        return QString();
    if (fieldIndex % 7 == 0)
        return QStringLiteral("a=b:c %1").arg(fieldIndex);
    if (fieldIndex == 3)
        return QStringLiteral("first\nsecond");
    return QStringLiteral("v%1").arg(fieldIndex);
}

inline constexpr int SnapshotProject = 3;
