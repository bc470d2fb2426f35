/*
 * Keeps the fields in a list counted from 0 and offers them by positions counted from 1, with one
 * check in front of each access by position. Keys serve only to refuse duplicates in Add; no
 * method finds an element by key.
 */
#include "Display.h"

#include "HLError.h"

namespace hl {

void Display::checkPosition(int Index) const
{
    if (Index < 1 || Index > m_items.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: position %1 of a display of %2 fields")
                                    .arg(Index)
                                    .arg(m_items.size()));
}

std::shared_ptr<DisplayField> Display::Item(int Index) const
{
    checkPosition(Index);
    return m_items[Index - 1].field;
}

void Display::setItem(int Index, std::shared_ptr<DisplayField> field)
{
    checkPosition(Index);
    m_items[Index - 1].field = std::move(field);
}

qint16 Display::Count() const
{
    // Checked before narrowing, since 32768 would turn into -32768 as a qint16.
    if (m_items.size() > 32767)
        throw HLError::platform(PlatformError::Overflow, QStringLiteral("Overflow: the display holds %1 fields").arg(m_items.size()));
    return qint16(m_items.size());
}

void Display::Add(std::shared_ptr<DisplayField> objDisplayField, const QString &strKey)
{
    // Elements without a key are never compared, so many may coexist; "Stage" and "STAGE" count as
    // the same key.
    if (!strKey.isEmpty())
        for (const Element &e : m_items)
            if (e.key.compare(strKey, Qt::CaseInsensitive) == 0)
                throw HLError::platform(457, QStringLiteral("This key is already associated with an element of this collection: ")
                                                 + strKey);
    m_items.append({std::move(objDisplayField), strKey});
}

void Display::Remove(int Index)
{
    checkPosition(Index);
    // Later elements move down: after removing position 2 of 3, the former third is at 2.
    m_items.removeAt(Index - 1);
}

} // namespace hl
