/*
 * Keeps an abstract's text items apart in memory while the database holds them in one Remarks
 * column. Loading a row splits the column into m_text, the text item methods work on that array,
 * and beforeSave joins it into Remarks again. m_textChanged marks text the row does not have yet.
 */
#include "Abstract.h"

#include "HLError.h"

namespace hl {

namespace {
SelectionKind abstractKind()
{
    SelectionKind k;
    k.className = QStringLiteral("Abstract");
    k.splitPrefix = QStringLiteral("Abstracts_");
    k.keyColumn = QStringLiteral("AbsRefID");
    k.fetchKeyColumn = QStringLiteral("AbsrefID");
    k.table1Columns = {"EDITORINIT", "DATEEDITED", "DATECREATED", "DATEOFFLOADED", "COMPLETED", "REMARKS", "STATUS1",
                       "STATUS2", "STATUSDATE1", "STATUSDATE2", "NAMEX", "MEDREFID", "ABSREFID"};
    k.otherColumn = QStringLiteral("DATEFACUPDATED");
    k.otherTable = 3;
    k.datesByJustification = true;
    k.updateCode = 1202;
    k.updateSource = QStringLiteral("HLObjects.Abstract.Update");
    k.cancelCode = 1203;
    k.cancelSource = QStringLiteral("HLObjects.Abstract.CancelUpdate");
    k.recordsetsCode = 1205;
    k.recordsetsSource = QStringLiteral("HLData.Abstract.GetRecordsets");
    k.recordsetsText = QStringLiteral("Abstract recordsets have not been opened yet");
    k.recordsetSource = QStringLiteral("HLData.Abstract.Recordset");
    return k;
}
} // namespace

Abstract::Abstract() : SplitSelection(abstractKind()) {}

int Abstract::tableCount() const
{
    return m_layout ? m_layout->AbsTableCnt() : 0;
}

void Abstract::SetRecordsets(const QVector<db::Recordset> &tables)
{
    SplitSelection::SetRecordsets(tables);
    m_text = QStringList();
    // Runs to the count itself, so a field index needs no shifting: with 3 text fields the entries
    // are 0 to 3. When table 1 has no row, they stay blank and reading one gives an empty text,
    // not a subscript error.
    for (int i = 0; i <= m_layout->TextFieldsCount(); ++i)
        m_text << QString();
    if (!m_slots[1].EOF_())
        loadTextItems();
}

void Abstract::loadTextItems()
{
    const QVariant remarks = m_slots[1].Fields(QStringLiteral("Remarks")).Value();
    QString joined = remarks.isNull() ? QString() : remarks.toString();
    m_layout->GetMemoTextArray(joined, m_text);
    m_textChanged = false;
}

// Off either end of table 1 there is no row to read, so m_text keeps what it held.
void Abstract::afterReposition()
{
    const db::Recordset &t1 = m_slots[1];
    if (!t1.EOF_() && !t1.BOF())
        loadTextItems();
}

void Abstract::beforeSave()
{
    // Remarks is replaced as a whole, so items that nobody wrote are joined in too.
    QString joined;
    m_layout->CompressMemoText(joined, m_text);
    m_slots.value(1).Fields(QStringLiteral("Remarks")).setValue(joined);
}

// An index outside the type list is no text item. The types are this selection's own, so
// setFieldType with "X" takes effect here at once.
bool Abstract::holdsTextItem(int i) const
{
    // Asked for every field of every record written: one character compared.
    return i >= 0 && i < m_meta.sField_Type.size() && m_meta.sField_Type[i].size() == 1
           && m_meta.sField_Type[i].front() == u'X';
}

QVariant Abstract::readTextItem(int i) const
{
    if (i >= m_text.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: text item %1").arg(i));
    return m_text[i];
}

void Abstract::writeTextItem(int i, const QVariant &value)
{
    if (i >= m_text.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: text item %1").arg(i));
    if (value.isNull())
        return; // a Null is no text: the entry stays as it was
    // Writing the text already held does not count as a pending change.
    if (value.toString() != m_text[i]) {
        m_text[i] = value.toString();
        m_textChanged = true;
    }
}

// Splits a Remarks value written by name at once; otherwise beforeSave would put the old items
// back over it.
void Abstract::onNameWrite(const QString &name, const QVariant &value)
{
    if (name.toUpper() != QLatin1String("REMARKS"))
        return;
    // A Null is no text: refused like any other value the column cannot take.
    if (value.isNull())
        throw HLError::platform(PlatformError::InvalidUseOfNull,
                                QStringLiteral("Invalid use of Null: Remarks holds every text item"));
    QString joined = value.toString();
    m_layout->GetMemoTextArray(joined, m_text);
    m_textChanged = true;
}

void Abstract::SeekRecord(const QVariant &vValue)
{
    // Has to precede the seek: afterReposition reloads m_text and clears m_textChanged, so text
    // still pending would be lost.
    settlePending();
    forgetBlockRows();
    setMarks(true, 2);
    // A single value such as 1205 becomes the one-part key {1205}; a list is taken as the key
    // itself.
    const QVariantList key = vValue.typeId() == QMetaType::QVariantList ? vValue.toList() : QVariantList{vValue};
    slot(1).Seek(key, db::adSeekFirstEQ);
    afterReposition();
}

bool Abstract::CriticalFieldsMissing()
{
    for (int i = 1; i <= m_fieldCount; ++i) {
        const QVariant v = FieldsByIndex(i);
        // A Null does not count as missing, only an empty text does.
        if (m_layout->FieldCriticalFlag(i) > 0 && !v.isNull() && v.toString().isEmpty())
            return true;
    }
    return false;
}

namespace {
template <typename V>
V &at(QVector<V> &values, int i)
{
    if (i < 0 || i >= values.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange, QStringLiteral("Subscript out of range: field index %1").arg(i));
    return values[i];
}
QString &at(QStringList &values, int i)
{
    if (i < 0 || i >= values.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange, QStringLiteral("Subscript out of range: field index %1").arg(i));
    return values[i];
}
} // namespace

// The cast only lets the checked helper take the array; no element is changed.
qint16 Abstract::FieldRow(int i) const { return at(const_cast<QVector<qint16> &>(m_meta.iField_Row), i); }
void Abstract::setFieldRow(int i, qint16 value) { at(m_meta.iField_Row, i) = value; }
qint16 Abstract::FieldStart(int i) const { return FieldStartCol(i); }
void Abstract::setFieldStart(int i, qint16 value) { at(m_meta.iField_Start, i) = value; }
QString Abstract::FieldType(int i) const { return FieldDataType(i); }
void Abstract::setFieldType(int i, const QString &value)
{
    at(m_meta.sField_Type, i) = value;
    // The types may now differ from the layout's, so the flag must drop with each such write.
    m_fieldTypesAsLaidOut = false;
}

} // namespace hl
