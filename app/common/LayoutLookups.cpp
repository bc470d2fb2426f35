/*
 * Finds fields of CurrentLayout by name or item number and brings each miss to -1. Both item
 * number lookups go through indexOfItem, which guards against a missing layout and an oversized
 * number.
 */
#include "LayoutLookups.h"

#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <limits>

namespace {

// The layout's own indexes answer the first field of a name or number.
qint16 found(qint16 index) { return index >= 1 ? index : qint16(-1); }

// The range is tested before the layout is asked, because a larger number would wrap in 16 bits:
// 65616 would turn into 80.
qint16 indexOfItem(int itemNo)
{
    if (!CurrentLayout || itemNo < std::numeric_limits<qint16>::min() || itemNo > std::numeric_limits<qint16>::max())
        return -1;
    return found(CurrentLayout->IndexByNAACCRItemNo(itemNo));
}

} // namespace

QString JoinExtractFieldNames(db::Recordset &rows, const QString &separator)
{
    QStringList names;
    for (; !rows.EOF_(); rows.MoveNext()) {
        bool number = false;
        const int itemNo = rows.value(QStringLiteral("field")).toString().trimmed().toInt(&number);
        const qint16 index = number ? indexOfItem(itemNo) : qint16(-1);
        // An index above 0 also proves that CurrentLayout is set, since indexOfItem gives -1
        // without one.
        if (index > 0)
            names << CurrentLayout->FieldName(index);
    }
    return names.join(separator);
}

qint16 FieldIndexByName(const QString &name)
{
    return CurrentLayout ? found(CurrentLayout->IndexByFieldName(name)) : qint16(-1);
}

qint16 FieldIndexByItemNo(const QString &itemNo)
{
    bool number = false;
    const int value = itemNo.trimmed().toInt(&number);
    return number ? indexOfItem(value) : qint16(-1);
}
