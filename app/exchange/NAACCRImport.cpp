/*
 * Checks an import file, then stores its records as abstracts in one database transaction.
 * CheckImportFile works out the record length, the line-end size and the record count, and
 * ImportNAACCRRecords relies on these without working them out again. Each record is refused with
 * a note, counted as voided, or stored, looked up for duplicates and counted as created. The base
 * id and the log row are written after the last record and committed with the abstracts, so an
 * exception on the way ends the run before anything is committed.
 */
#include "NAACCRImport.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "HLDataSets.h"
#include "ImportDuplicates.h"
#include "ImportRecord.h"
#include "MlStringModule.h"
#include "NAACCRText.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "TextRoutines.h"
#include "modGlobals.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

// New abstracts written through one selection before a fresh one takes
// over: a selection keeps every row it added, so a large file would
// otherwise hold all of them in memory.
constexpr int SelectionBlock = 200;

QString cannotImport()
{
    return TextByNumber(1099);
}

// The number with the blank a positive number is written with.
QString spaced(qint64 n)
{
    return QLatin1Char(' ') + QString::number(n);
}

void setProjects(hl::Abstract &abstract, const QByteArray &record, ImportOptions &options)
{
    // The column names are built once for the whole run, as this is called for each stored record.
    // Entry 0 stays empty so that project numbers index the list directly.
    static const QVector<QVariant> columns = [] {
        QVector<QVariant> names(LastProjectId + 1);
        for (int n = FirstProjectId; n <= LastProjectId; ++n)
            names[n] = ProjectColumnName(n);
        return names;
    }();
    const QVector<qint16> member = RecordProjects(record, options);
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        abstract.setFields(columns[n], member[n]);
}

// Record n into the new abstract; a control byte of a field adds its line
// to `notes`.
void fillAbstract(hl::Abstract &abstract, const QByteArray &record, qint64 n, const QVector<FieldCut> &cuts,
                  ImportOptions &options, QStringList &notes)
{
    for (const FieldCut &cut : cuts) {
        const ImportedValue v = ImportFieldValue(record, cut);
        if (v.controlColumn)
            notes << ControlByteLine(n, v.controlColumn, cut);
        try {
            abstract.setFields(cut.index, v.value);
        } catch (const std::exception &) {
            // A value the store cannot take leaves the field as the new abstract has it.
        }
    }
    auto trimmed = [&](const char *column) { return TrimBlanks(abstract.Fields(QLatin1String(column)).toString()); };
    // The name is built from the stored columns, so it has to follow the loop above. Both commas
    // stay when a part is blank: Doe, Jane without a middle name gives "Doe,Jane,".
    abstract.setFields(QStringLiteral("NAMEX"),
                       trimmed("lastname") + QLatin1Char(',') + trimmed("firstname") + QLatin1Char(',') + trimmed("middlename"));
    abstract.setFields(QStringLiteral("DateCreated"), QDate::currentDate().toString(Qt::ISODate));
    // Set after the record's fields, so the chosen value replaces one the record may have brought.
    abstract.setFields(QStringLiteral("COMPLETED"), options.completedValue);
    if (options.useOffloadStatus) {
        // The record's export date, as stored, makes the abstract one already exported.
        abstract.setAutoFormatValues(false);
        // Formatting is off for this read because only the form yyyyMMdd is parsed: 20240315
        // becomes 2024-03-15 below. A blank or impossible date is not valid and leaves
        // DateOffloaded alone.
        const QDate exported = QDate::fromString(abstract.Fields(QStringLiteral("DateExported")).toString(),
                                                 QStringLiteral("yyyyMMdd"));
        abstract.setAutoFormatValues(true);
        if (exported.isValid())
            abstract.setFields(QStringLiteral("DateOffloaded"), exported.toString(Qt::ISODate));
    }
    setProjects(abstract, record, options);
}

} // namespace

// Lengths are in bytes without the line end; 0 tells the caller that the type cannot be imported.
int RecordLengthOfType(QChar type)
{
    switch (type.unicode()) {
    case 'I': return 1946;
    case 'C': return 2644;
    case 'A': case 'M': return 6694;
    default: return 0;
    }
}

ImportFileCheck CheckImportFile(const QString &path)
{
    ImportFileCheck check;
    check.path = path.trimmed();
    QFile file(check.path);
    if (!QFileInfo(check.path).isFile() || !file.open(QIODevice::ReadOnly)) {
        check.refusal = TextByNumber(853) + QLatin1Char(' ') + check.path + QStringLiteral(". ") + cannotImport();
        return check;
    }
    // 19 bytes are enough to judge the file: the record type is in column 1 and the version in
    // column 19. A shorter file gives an empty version.
    const QByteArray head = file.read(19);
    check.recordType = head.isEmpty() ? QChar() : TextOfSingleBytes(head.constData(), 1).at(0);
    check.version = head.size() >= 19 ? TextOfSingleBytes(head.constData() + 18, 1) : QString();
    if (check.version != CurNAACCRVersion) {
        check.refusal = QStringLiteral("Cannot import this version of Abstracts: NAACCR Record Version (") + check.version
                        + QLatin1Char(')');
        return check;
    }
    check.recordLength = RecordLengthOfType(check.recordType);
    if (check.recordLength == 0) {
        check.refusal = TextByNumber(1081) + QLatin1Char(' ') + check.recordType + QStringLiteral(". ") + cannotImport();
        return check;
    }
    // The byte right after the first record shows the line end: CR counts as two bytes, LF as one,
    // anything else as none. A file that ends there gives no byte and also counts as having none.
    char probe = 0;
    if (file.seek(check.recordLength) && file.getChar(&probe))
        check.lineEndBytes = probe == '\r' ? 2 : probe == '\n' ? 1 : 0;
    check.lineEndFlag = check.lineEndBytes > 0 ? 2 : 1;
    check.importRecordLength = check.recordLength + check.lineEndBytes;
    const qint64 size = file.size();
    if (size % check.importRecordLength != 0) {
        check.refusal = check.path + TextByNumber(1107) + TextByNumber(1108) + QLatin1Char(' ') + spaced(size)
                        + TextByNumber(1109) + TextByNumber(1110) + QLatin1Char(' ') + spaced(check.importRecordLength)
                        + QStringLiteral(". ") + cannotImport();
        return check;
    }
    check.recordCount = size / check.importRecordLength;
    return check;
}

ImportResult ImportNAACCRRecords(const ImportOptions &given, ImportProgress *progress)
{
    // A working copy, because RecordProjects can change projectChoice and that change has to last
    // for the following records but not reach the caller.
    ImportOptions options = given;
    const ImportFileCheck &file = options.file;
    ImportResult result;
    QFile reader(file.path);
    // Declared outside the try block so that the failure text can name the record reached; it is 0
    // when the failure comes before the first one.
    qint64 i = 0;
    try {
        if (!reader.open(QIODevice::ReadOnly))
            throw std::runtime_error(reader.errorString().toStdString());
        db::Transaction transaction(RegistryConnection);
        // Ids count up from the stored base id in memory, and the last one used is written back
        // once after the loop.
        qint32 id = ReadBaseId();
        DataGateway->setCursorLocation(2);
        std::shared_ptr<hl::Abstract> selection;
        auto freshSelection = [&] {
            if (selection)
                selection->CloseRecordset();
            selection = DataGateway->GetAbstract(-1, -1, -1, QString());
            selection->setAutoFormatValues(true);
        };
        freshSelection();
        const QVector<FieldCut> cuts = ImportFieldCuts();
        DuplicateFinder duplicates;
        for (i = 1; i <= file.recordCount; ++i) {
            // Fixed records: a CR or LF inside one does not split it.
            const QByteArray bytes = reader.read(file.importRecordLength);
            const QString refusal = RecordRefusal(bytes, i, file);
            // The line end is cut off here, so the routines below see only the record's own
            // columns.
            const QByteArray record = bytes.left(file.recordLength);
            if (!refusal.isEmpty()) {
                result.notes << refusal;
            } else if (IsVoidedRecord(record, file)) {
                ++result.voided;
            } else {
                // The id advances only for a record that is stored, so refused and voided records
                // leave no gaps.
                selection->AddNew(++id);
                fillAbstract(*selection, record, i, cuts, options, result.notes);
                // Update has to come before the duplicate lookup, which finds the new abstract's
                // values by its id in the table.
                selection->Update();
                if (const qint32 other = duplicates.find(record, id))
                    result.notes << DuplicateLine(i, other);
                // Counts stored abstracts, not records read: the 200th, 400th and so on are each
                // followed by a fresh selection.
                if (++result.created % SelectionBlock == 0)
                    freshSelection();
            }
            // Refused and voided records advance the percentage too: record 50 of 200 reports 25.
            // With no records the loop is not entered, so there is no division by zero.
            if (progress)
                progress->record(i, result.created, result.voided, int(qRound(double(i) * 100 / file.recordCount)));
        }
        selection->CloseRecordset();
        WriteBaseId(id);
        // REJECTED takes all notes, one per line, including those on duplicates and control bytes
        // of records that were stored. It is NULL when there are none.
        RegistryConnection.Execute(QStringLiteral("INSERT INTO IMPORTLOG (FILENAME, ABSCOUNT, ABSIMPORTED, ABSVOIDED, "
                                                  "AUTHID, DATEIMPORTED, REJECTED) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {file.path, file.recordCount, result.created, result.voided, CurrentUserID,
                                    QDate::currentDate().toString(Qt::ISODate),
                                    result.notes.isEmpty() ? QVariant() : QVariant(result.notes.join(QLatin1Char('\n')))});
        transaction.commit();
        // Set only after the commit has returned, so completed and lastId describe an import that
        // is in the database.
        result.completed = true;
        result.lastId = id;
    } catch (const std::exception &e) {
        result.completed = false;
        result.failure = TextByNumber(2256).arg(i) + QString::fromUtf8(e.what());
        // Abstracts counted before the failure were not committed, so the count goes back to 0.
        result.created = 0;
    }
    return result;
}
