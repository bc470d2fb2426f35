#pragma once
// Display definitions: a Display is a named, numbered, ordered list of
// DisplayField objects (one per field of a data-entry screen), reached by
// position from 1 to Count. The list holds shared references: the same
// DisplayField may stand at several positions. Filled from the database by
// HLDataSets::LoadDisplay.

#include <QList>
#include <QString>
#include <memory>

namespace hl {

class DisplayField
{
public:
    QString FieldNumber() const { return m_fieldNumber; } // the NAACCR item number as text
    void setFieldNumber(const QString &v) { m_fieldNumber = v; }
    qint16 Sequence() const { return m_sequence; }
    void setSequence(qint16 v) { m_sequence = v; }
    bool Invisible() const { return m_invisible; }
    void setInvisible(bool v) { m_invisible = v; }
    bool Protected() const { return m_protected; }
    void setProtected(bool v) { m_protected = v; }
    QString Default() const { return m_default; }
    void setDefault(const QString &v) { m_default = v; }

private:
    QString m_fieldNumber;
    qint16 m_sequence = 0;
    bool m_invisible = false;
    bool m_protected = false;
    QString m_default;
};

class Display
{
public:
    // Positions count from 1; a position outside 1..Count raises the
    // subscript-out-of-range error (9) and changes nothing.
    std::shared_ptr<DisplayField> Item(int Index) const;
    void setItem(int Index, std::shared_ptr<DisplayField> field);
    // Fails (6, overflow) when the list holds more than 32767 elements.
    qint16 Count() const;
    // Appends; a non-empty key must be new (error 457 otherwise, nothing added).
    void Add(std::shared_ptr<DisplayField> objDisplayField, const QString &strKey = QString());
    void Remove(int Index);
    // Does nothing: callers walk the list from 1 to Count.
    void IEnum() {}

    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    bool Default() const { return m_default; }
    void setDefault(bool v) { m_default = v; }
    qint16 DisplayID() const { return m_displayID; }
    void setDisplayID(qint16 v) { m_displayID = v; }

private:
    struct Element {
        std::shared_ptr<DisplayField> field;
        QString key;
    };
    void checkPosition(int Index) const;

    QList<Element> m_items;
    QString m_name;
    bool m_default = false;
    qint16 m_displayID = 0;
};

} // namespace hl
