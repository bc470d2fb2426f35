#pragma once
// NAACCRLayout: the field layout of one NAACCR version, read from a control
// table of the control database, together with the values of the one
// abstract being edited. Fields are addressed by a 1-based field index up
// to FieldsCount; index 0 exists in every per-field member and yields the
// empty text, 0 or false. The text items (type code "X") take the indexes 1
// to TextFieldsCount; every other field follows in the loader's order, so
// callers find fields through IndexByNAACCRItemNo and IndexByFieldName.
//
// Made by HLDataSets::GetNAACCRLayout, which fills the version-level
// properties and runs the loader (NAACCRLayoutLoader.cpp).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace hl {

class HLConnection;
class HLDataSets;

enum RecordType : int { hlRecordTypeA = 1, hlRecordTypeC = 2, hlRecordTypeI = 3 };

// Copies of the per-field arrays (GetControlArrays), indexed like the layout.
struct ControlArrays {
    QStringList sField_Name;
    QVector<qint16> iField_Num;
    QVector<qint16> iField_Start;
    QVector<qint16> iField_Len;
    QStringList sField_Type;
    QStringList sField_Desc;
    QStringList sField_Just;
    QVector<qint16> iMedTable;    // medical-summary-grid flags
    QVector<qint16> iPatTable;    // patient-grid flags
    QVector<qint16> iAbstable;    // abstract-grid flags
    QVector<qint16> iMedTableNo;  // medical-summary table numbers
    QVector<qint16> iPatTableNo;  // patient table numbers
    QVector<qint16> iAbsTableNo;  // abstract table numbers
    QVector<qint16> iField_Protected;
    QVector<qint16> iField_Invisible; // -1 or 0
    QStringList sField_DefaultVal;
    QVector<qint16> iField_Critical;
    QVector<qint16> iField_Row;
};

class NAACCRLayout
{
public:
    NAACCRLayout();
    ~NAACCRLayout();

    qint16 RecordLength(int iRecType) const;
    QString Version() const { return m_version; }

    // Per-field reads with their own error ("Invalid index").
    QString FieldName(int iFieldIndex) const;
    qint16 FieldNumber(int iFieldIndex) const;
    qint16 FieldLength(int iFieldIndex) const;
    qint16 FieldStart(int iFieldIndex) const;
    QString FieldType(int iFieldIndex) const;
    QString FieldDescription(int iFieldIndex) const;
    QString FieldJustification(int iFieldIndex) const;
    qint16 IsPatientField(int iFieldIndex) const;
    qint16 IsAbstractField(int iFieldIndex) const;
    qint16 IsMedicalSummaryField(int iFieldIndex) const;
    qint16 IsProtected(int iFieldIndex) const;
    QString FieldDescEng(int iFieldIndex) const;

    qint16 FieldsCount() const { return m_fieldsCount; }
    qint16 TextFieldsCount() const { return m_textFieldsCount; }

    QString NAACCRGlobalValue() const { return m_globalValue; }
    void setNAACCRGlobalValue(const QString &v) { m_globalValue = v; }
    QString NAACCRExchgValue() const { return m_exchgValue; }
    void setNAACCRExchgValue(const QString &v) { m_exchgValue = v; }
    QString MetaFileName() const { return m_metaFileName; }
    void setMetaFileName(const QString &v) { m_metaFileName = v; }
    QString ControlTable() const { return m_controlTable; }

    // Item numbers of the text items by text index (element 0 holds 0);
    // left empty when the layout has no text item.
    void getTextFields(QVector<qint16> &nTextFields) const;
    void GetControlArrays(ControlArrays &arrays) const;
    // What GetControlArrays copies, itself: the same object while the
    // layout's fields stay as they are.
    std::shared_ptr<const ControlArrays> SharedControlArrays() const;

    // Per-field reads and writes without their own error: an index outside
    // the dimensioned range raises the subscript-out-of-range error (9).
    bool FieldProtected(int iFieldIndex) const;
    void setFieldProtected(int iFieldIndex, bool value);
    QString fieldvalue(int iFieldIndex) const;
    void setFieldvalue(int iFieldIndex, const QString &value);
    bool FieldInvisible(int iFieldIndex) const;
    void setFieldInvisible(int iFieldIndex, bool value);
    qint16 FieldRow(int iFieldIndex) const;
    void setFieldRow(int iFieldIndex, qint16 value);
    QString FieldDefaultVal(int iFieldIndex) const;
    void setFieldDefaultVal(int iFieldIndex, const QString &value);
    qint16 TextField(int textIndex) const;
    qint16 FieldAbsTable(int iFieldIndex) const;
    qint16 FieldPatTable(int iFieldIndex) const;
    qint16 FieldMedTable(int iFieldIndex) const;
    qint16 FieldCriticalFlag(int iFieldIndex) const;
    void setFieldCriticalFlag(int iFieldIndex, qint16 value);
    QString FieldPromptIndex(int iFieldIndex) const;
    QString ValidateKey(int iFieldIndex) const;

    // Lookups: the lowest matching index, -1 when none (FieldIndex raises 1063).
    qint16 IndexByNAACCRItemNo(int iNAACCRItemNo) const;
    qint16 IndexByFieldName(const QString &strFieldName) const;
    qint16 FieldIndex(const QString &strFieldName) const;

    qint16 LengthOfAbstract() const { return m_lengthOfAbstract; }
    void setLengthOfAbstract(qint16 v) { m_lengthOfAbstract = v; }
    qint16 LengthOfIncidence() const { return m_lengthOfIncidence; }
    void setLengthOfIncidence(qint16 v) { m_lengthOfIncidence = v; }
    qint16 LengthOfConfidential() const { return m_lengthOfConfidential; }
    void setLengthOfConfidential(qint16 v) { m_lengthOfConfidential = v; }
    qint16 ColProjects() const { return m_colProjects; }
    void setColProjects(qint16 v) { m_colProjects = v; }
    qint16 ColVersionID() const { return m_colVersionID; }
    void setColVersionID(qint16 v) { m_colVersionID = v; }
    // Held as its decimal text: reading it before any write raises the
    // type-mismatch error (13).
    qint16 ColRecType() const;
    void setColRecType(qint16 v);

    qint16 AbsTableCnt() const { return m_absTableCnt; }
    qint16 PatTableCnt() const { return m_patTableCnt; }
    qint16 MedTableCnt() const { return m_medTableCnt; }

    // Text items (NAACCRLayoutText.cpp).
    qint16 CompressMemoText(QString &sMemoText, const QStringList &sTextStrs) const;
    qint16 GetMemoTextArray(QString &sMemoText, QStringList &sTextStrs) const;
    qint16 GetTextFromNAACCRRec(const QString &NAACCRtext, QStringList &sTextStrs) const;

    // The host fills the critical-project masks itself through FieldCriticalFlag.
    void LoadCriticalFields() {}

    // The field indexes of the text items in ascending item-number order
    // (entry 0 unused).
    const QVector<qint16> &TextFieldOrder() const { return m_textFieldOrder; }

private:
    friend class HLDataSets;
    friend class LayoutLoader;

    struct Field {
        QString name;
        qint16 number = 0;
        qint16 length = 0;
        qint16 start = 0;
        QString type;
        QString description;
        QString descEng;
        QString justification;
        qint16 patGrid = 0;
        qint16 absGrid = 0;
        qint16 medGrid = 0;
        qint16 protectedMark = 0;
        qint16 absTable = 0;
        qint16 patTable = 0;
        qint16 medTable = 0;
        QString promptValue;
        QString validateKey;
        QString value;
        QString defaultValue;
        qint16 row = 0;
        bool invisible = false;
        qint16 critical = 0;
    };

    // Library-internal: written by the gateway before the loader runs.
    void setVersion(const QString &v) { m_version = v; }
    void setControlTable(const QString &t) { m_controlTable = t; }
    void AttachConnectionManager(std::shared_ptr<HLConnection> manager);
    void LoadNCCRFields(const QString &strOrderBy);
    // Enters a loaded field into the lookups.
    void noteLookup(int index);

    // The field at an index, or the member's own error (code, member name).
    const Field &fieldOr(int index, int code, const char *member) const;
    // The field at an index, or the subscript-out-of-range error.
    const Field &fieldAt(int index) const;
    Field &fieldAt(int index);

    QString m_version;
    QString m_controlTable;
    QString m_metaFileName;
    QString m_globalValue;
    QString m_exchgValue;
    qint16 m_lengthOfAbstract = 0;
    qint16 m_lengthOfIncidence = 0;
    qint16 m_lengthOfConfidential = 0;
    qint16 m_colProjects = 0;
    qint16 m_colVersionID = 0;
    QString m_colRecType;
    qint16 m_fieldsCount = 0;
    qint16 m_textFieldsCount = 0;
    qint16 m_absTableCnt = 0;
    qint16 m_patTableCnt = 0;
    qint16 m_medTableCnt = 0;
    QVector<Field> m_fields;            // dimensioned 0..rows by the loader
    QVector<qint16> m_textNumbers;      // item numbers by text index, 0..TextFieldsCount
    QVector<qint16> m_textFieldOrder;   // field indexes by rank, 0..TextFieldsCount
    // Lowest field index by upper-cased column name and by item number;
    // built by the loader (the names and numbers never change afterwards).
    QHash<QString, qint16> m_indexByName;
    // The same lookups by the name as the caller spelt it: the record
    // paths ask by the layout's own spelling thousands of times.
    mutable QHash<QString, qint16> m_indexBySpelling;
    QHash<qint16, qint16> m_indexByItemNo;
    std::shared_ptr<HLConnection> m_manager;
    // The arrays GetControlArrays gives, made at the first call after the
    // fields last changed: every selection takes a copy.
    mutable std::shared_ptr<const ControlArrays> m_controlArrays;
};

} // namespace hl
