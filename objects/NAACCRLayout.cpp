/*
 * Holds a record layout as a vector of fields and answers questions about them by index, NAACCR
 * item number or name. Access by index goes through bounds checks that raise either a number
 * chosen by the member or the plain subscript error. noteLookup fills the maps that the searches
 * by number and name read, so a field can be found that way only after it has been noted. The
 * control arrays, one per property, are built from the fields on demand and then shared until a
 * field is reached for writing.
 */
#include "NAACCRLayout.h"

#include "HLConnection.h"
#include "HLError.h"

namespace hl {

namespace {
const QString invalidIndex = QStringLiteral("Invalid index");

HLError subscriptOutOfRange(int index)
{
    return HLError::platform(PlatformError::SubscriptOutOfRange,
                             QStringLiteral("Subscript out of range: field index %1").arg(index));
}
} // namespace

NAACCRLayout::NAACCRLayout() = default;
NAACCRLayout::~NAACCRLayout() = default;

void NAACCRLayout::AttachConnectionManager(std::shared_ptr<HLConnection> manager)
{
    m_manager = std::move(manager);
}

qint16 NAACCRLayout::RecordLength(int iRecType) const
{
    switch (iRecType) {
    case hlRecordTypeA:
        return m_lengthOfAbstract;
    case hlRecordTypeC:
        return m_lengthOfConfidential;
    case hlRecordTypeI:
        return m_lengthOfIncidence;
    default:
        throw HLError::component(1300, QStringLiteral("HLData.NAACCRLayout.RecordLength"),
                                 QStringLiteral("Invalid record type"));
    }
}

// The number passed in tells the caller which member refused the index: FieldName(-1) raises
// component error 1302. Index 0 passes whenever the vector has an element.
const NAACCRLayout::Field &NAACCRLayout::fieldOr(int index, int code, const char *member) const
{
    if (index < 0 || index >= m_fields.size())
        throw HLError::component(code, QStringLiteral("HLData.NAACCRLayout.") + QLatin1String(member),
                                 invalidIndex);
    return m_fields[index];
}

const NAACCRLayout::Field &NAACCRLayout::fieldAt(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw subscriptOutOfRange(index);
    return m_fields[index];
}

// The setters of field properties come through here. Dropping the arrays makes the next
// SharedControlArrays rebuild them, while holders of the earlier set keep it unchanged. Don't hold
// the returned reference across a call to SharedControlArrays: a later write through it would not
// show in the arrays.
NAACCRLayout::Field &NAACCRLayout::fieldAt(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw subscriptOutOfRange(index);
    m_controlArrays.reset(); // the field may change
    return m_fields[index];
}

QString NAACCRLayout::FieldName(int i) const { return fieldOr(i, 1302, "FieldName").name; }
qint16 NAACCRLayout::FieldNumber(int i) const { return fieldOr(i, 1303, "FieldNumber").number; }
qint16 NAACCRLayout::FieldLength(int i) const { return fieldOr(i, 1304, "FieldLength").length; }
qint16 NAACCRLayout::FieldStart(int i) const { return fieldOr(i, 1305, "FieldStart").start; }
QString NAACCRLayout::FieldType(int i) const { return fieldOr(i, 1306, "FieldType").type; }
QString NAACCRLayout::FieldDescription(int i) const { return fieldOr(i, 1307, "FieldDescription").description; }
QString NAACCRLayout::FieldJustification(int i) const { return fieldOr(i, 1308, "FieldJustification").justification; }
qint16 NAACCRLayout::IsPatientField(int i) const { return fieldOr(i, 1309, "IsPatientField").patGrid; }
// The English name shares its error number with IsPatientField.
QString NAACCRLayout::FieldDescEng(int i) const { return fieldOr(i, 1309, "FieldDescEng").descEng; }
qint16 NAACCRLayout::IsAbstractField(int i) const { return fieldOr(i, 1310, "IsAbstractField").absGrid; }
qint16 NAACCRLayout::IsMedicalSummaryField(int i) const { return fieldOr(i, 1311, "IsMedicalSummaryField").medGrid; }
qint16 NAACCRLayout::IsProtected(int i) const { return fieldOr(i, 1312, "IsProtected").protectedMark; }

bool NAACCRLayout::FieldProtected(int i) const { return fieldAt(i).protectedMark != 0; }
// True is stored as -1, the same mark the control arrays use for invisible fields. IsProtected
// returns the mark as it is, while FieldProtected takes any non-zero mark as true.
void NAACCRLayout::setFieldProtected(int i, bool v) { fieldAt(i).protectedMark = v ? -1 : 0; }
QString NAACCRLayout::fieldvalue(int i) const { return fieldAt(i).value; }
void NAACCRLayout::setFieldvalue(int i, const QString &v) { fieldAt(i).value = v; }
bool NAACCRLayout::FieldInvisible(int i) const { return fieldAt(i).invisible; }
void NAACCRLayout::setFieldInvisible(int i, bool v) { fieldAt(i).invisible = v; }
qint16 NAACCRLayout::FieldRow(int i) const { return fieldAt(i).row; }
void NAACCRLayout::setFieldRow(int i, qint16 v) { fieldAt(i).row = v; }
QString NAACCRLayout::FieldDefaultVal(int i) const { return fieldAt(i).defaultValue; }
void NAACCRLayout::setFieldDefaultVal(int i, const QString &v) { fieldAt(i).defaultValue = v; }
qint16 NAACCRLayout::FieldAbsTable(int i) const { return fieldAt(i).absTable; }
qint16 NAACCRLayout::FieldPatTable(int i) const { return fieldAt(i).patTable; }
qint16 NAACCRLayout::FieldMedTable(int i) const { return fieldAt(i).medTable; }
qint16 NAACCRLayout::FieldCriticalFlag(int i) const { return fieldAt(i).critical; }
void NAACCRLayout::setFieldCriticalFlag(int i, qint16 v) { fieldAt(i).critical = v; }
QString NAACCRLayout::FieldPromptIndex(int i) const { return fieldAt(i).promptValue; }
QString NAACCRLayout::ValidateKey(int i) const { return fieldAt(i).validateKey; }

qint16 NAACCRLayout::TextField(int textIndex) const
{
    // Index 0 of an empty list answers 0 instead of raising, so a caller may ask for the first
    // entry without checking; index 1 there still raises error 9.
    if (textIndex == 0 && m_textNumbers.isEmpty())
        return 0;
    if (textIndex < 0 || textIndex >= m_textNumbers.size())
        throw HLError::platform(PlatformError::SubscriptOutOfRange,
                                QStringLiteral("Subscript out of range: text index %1").arg(textIndex));
    return m_textNumbers[textIndex];
}

void NAACCRLayout::getTextFields(QVector<qint16> &nTextFields) const
{
    nTextFields = m_textFieldsCount > 0 ? m_textNumbers : QVector<qint16>();
}

void NAACCRLayout::GetControlArrays(ControlArrays &out) const
{
    out = *SharedControlArrays();
}

// Position k in each array belongs to m_fields[k], so one index serves them all. Callers here
// share a single read-only set, while GetControlArrays copies it out.
std::shared_ptr<const ControlArrays> NAACCRLayout::SharedControlArrays() const
{
    if (m_controlArrays)
        return m_controlArrays;
    auto made = std::make_shared<ControlArrays>();
    ControlArrays &a = *made;
    for (const Field &f : m_fields) {
        a.sField_Name << f.name;
        a.iField_Num << f.number;
        a.iField_Start << f.start;
        a.iField_Len << f.length;
        a.sField_Type << f.type;
        a.sField_Desc << f.description;
        a.sField_Just << f.justification;
        a.iMedTable << f.medGrid;
        a.iPatTable << f.patGrid;
        a.iAbstable << f.absGrid;
        a.iMedTableNo << f.medTable;
        a.iPatTableNo << f.patTable;
        a.iAbsTableNo << f.absTable;
        a.iField_Protected << f.protectedMark;
        a.iField_Invisible << qint16(f.invisible ? -1 : 0);
        a.sField_DefaultVal << f.defaultValue;
        a.iField_Critical << f.critical;
        a.iField_Row << f.row;
    }
    m_controlArrays = made;
    return made;
}

qint16 NAACCRLayout::IndexByNAACCRItemNo(int iNAACCRItemNo) const
{
    // Tested before narrowing: 65537 would become 1 and find the field of item 1.
    if (iNAACCRItemNo < -32768 || iNAACCRItemNo > 32767)
        return -1;
    const qint16 i = m_indexByItemNo.value(qint16(iNAACCRItemNo), -1);
    // An index past m_fieldsCount is reported as not found, just like an unknown number.
    return i <= m_fieldsCount ? i : qint16(-1);
}

qint16 NAACCRLayout::IndexByFieldName(const QString &strFieldName) const
{
    // Case is ignored by way of the upper-case map. This one remembers the answer for each
    // spelling asked, including -1 for an unknown name, which spares the conversion next time.
    auto known = m_indexBySpelling.constFind(strFieldName);
    if (known == m_indexBySpelling.cend())
    {
        // Emptying costs only time, since each answer can be found again from m_indexByName.
        if (m_indexBySpelling.size() > 4096) // callers that spell names many ways
            m_indexBySpelling.clear();
        known = m_indexBySpelling.insert(strFieldName, m_indexByName.value(strFieldName.toUpper(), -1));
    }
    const qint16 i = *known;
    return i <= m_fieldsCount ? i : qint16(-1);
}

// The lowest index wins when a name or number occurs twice, whatever the order of calls: noted at
// 7 and then at 3, a name leads to 3, and a later 9 changes nothing. The index must lie inside
// m_fields, as it isn't checked here.
void NAACCRLayout::noteLookup(int index)
{
    const Field &f = m_fields[index];
    const QString upper = f.name.toUpper();
    const auto byName = m_indexByName.constFind(upper);
    if (byName == m_indexByName.cend() || *byName > index) {
        m_indexByName.insert(upper, qint16(index));
        // Remembered spellings may still hold -1 or the higher index for this name.
        m_indexBySpelling.clear();
    }
    const auto byNumber = m_indexByItemNo.constFind(f.number);
    if (byNumber == m_indexByItemNo.cend() || *byNumber > index)
        m_indexByItemNo.insert(f.number, qint16(index));
}

qint16 NAACCRLayout::FieldIndex(const QString &strFieldName) const
{
    const qint16 i = IndexByFieldName(strFieldName);
    // Unlike IndexByFieldName, a miss raises an error here, and index 0 counts as a miss too.
    if (i < 1)
        throw HLError::component(1063, QStringLiteral("NAACCRLayout"),
                                 QStringLiteral("Invalid Field Name: ") + strFieldName);
    return i;
}

qint16 NAACCRLayout::ColRecType() const
{
    bool ok = false;
    // The value is kept as text; an empty one fails to convert, so it raises TypeMismatch rather
    // than passing for 0.
    const int v = m_colRecType.trimmed().toInt(&ok);
    if (!ok)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: ColRecType has not been set"));
    return qint16(v);
}

void NAACCRLayout::setColRecType(qint16 v)
{
    m_colRecType = QString::number(v);
}

} // namespace hl
