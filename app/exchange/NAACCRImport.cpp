#include "NAACCRImport.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "HLDataSets.h"
#include "MlStringModule.h"
#include "NAACCRText.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "TextRoutines.h"
#include "modGlobals.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace {

constexpr int VoidColumn = 4561;      // "VOID" in columns 4561 to 4564
constexpr int FlagColumnsA = 5196;    // project n in column 5196 + n ...
constexpr int FlagColumnsB = 5924;    // ... or in column 5924 + n
constexpr int VendorItem = 2170;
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

// Counts the lines of a file whose records end in CR LF; a last line
// without its line end counts too.
qint64 countLines(QFile &file)
{
    file.seek(0);
    qint64 lines = 0;
    char last = '\n';
    QByteArray block;
    while (!(block = file.read(1 << 20)).isEmpty()) {
        lines += block.count('\n');
        last = block.back();
    }
    return lines + (last != '\n' ? 1 : 0);
}

// The records of the file one after the other, without line ends.
class RecordReader
{
public:
    RecordReader(const ImportFileCheck &check) : m_file(check.path), m_check(check) {}
    bool open() { return m_file.open(QIODevice::ReadOnly); }
    QString error() const { return m_file.errorString(); }
    QByteArray next()
    {
        if (m_check.lineEndFlag == 1)
            return m_file.read(m_check.recordLength);
        QByteArray line = m_file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return line;
    }

private:
    QFile m_file;
    const ImportFileCheck &m_check;
};

bool fieldHasOne(const QByteArray &record, int column)
{
    return record.size() >= column && record.at(column - 1) == '1';
}

// What the import does with one field of the layout, worked out once per
// import instead of once per record.
struct FieldCut {
    int index = 0;      // the field's index in the layout
    int start = 0;      // first column, from 1
    int length = 0;
    bool date = false;  // justification D: MMDDYYYY in the record
    bool text = false;  // type X: non-printable characters become blanks
    bool vendor = false; // the vendor name item, filled in when asked
};

// Every field of the layout but the one named ABSREFID, in index order.
QVector<FieldCut> fieldCuts()
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QVector<FieldCut> cuts;
    cuts.reserve(L.FieldsCount());
    for (int f = 1; f <= L.FieldsCount(); ++f) {
        if (L.FieldName(f).toUpper() == QLatin1String("ABSREFID"))
            continue;
        FieldCut c;
        c.index = f;
        c.start = L.FieldStart(f);
        c.length = L.FieldLength(f);
        c.date = L.FieldJustification(f) == QLatin1String("D");
        c.text = L.FieldType(f).startsWith(QLatin1Char('X'), Qt::CaseInsensitive);
        c.vendor = L.FieldNumber(f) == VendorItem;
        cuts << c;
    }
    return cuts;
}

bool allDigits(const QString &v)
{
    if (v.isEmpty() || v.size() > 8)
        return false;
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value of a field cut from the record, as the abstract store takes it.
QString fieldValue(const QByteArray &record, const FieldCut &cut)
{
    QString v;
    if (cut.start >= 1 && cut.start <= record.size()) {
        // Blanks at either end go before the bytes become text.
        const char *first = record.constData() + cut.start - 1;
        const qsizetype rest = record.size() - (cut.start - 1);
        const char *last = first + (cut.length < 0 ? rest : std::min<qsizetype>(cut.length, rest));
        while (first < last && *first == ' ')
            ++first;
        while (last > first && last[-1] == ' ')
            --last;
        v = QString::fromLatin1(first, last - first);
    }
    if (cut.vendor && AutoFillVendorPref)
        v = (QStringLiteral("TV ") + AppVersion).left(10);
    // MMDDYYYY into the display form of the language, the codes 99 for a
    // month or day kept in their places.
    if (cut.date && allDigits(v))
        v = hl::RecordDateForDisplay(v);
    if (cut.text)
        v = ReplaceNonPrintable(v);
    return v;
}

void setProjects(hl::Abstract &abstract, const QByteArray &record, ImportOptions &options)
{
    QVector<qint16> member(LastProjectId + 1, 0);
    bool unflagged = true;
    if (options.useFileProjects) {
        for (int n = FirstProjectId; n <= LastProjectId; ++n) {
            if (fieldHasOne(record, FlagColumnsA + n) || fieldHasOne(record, FlagColumnsB + n)) {
                member[n] = -1;
                unflagged = false;
            }
        }
        // A record that flags no project also gets the first project of the list.
        if (unflagged && !options.projectChoice.isEmpty())
            options.projectChoice[0] = true;
    }
    if (unflagged) {
        for (int k = 0; k < options.listProjects.size(); ++k) {
            const int n = options.listProjects[k];
            if (n >= FirstProjectId && n <= LastProjectId)
                member[n] = k < options.projectChoice.size() && options.projectChoice[k] ? -1 : 0;
        }
    }
    static const QVector<QVariant> columns = [] {
        QVector<QVariant> names(LastProjectId + 1);
        for (int n = FirstProjectId; n <= LastProjectId; ++n)
            names[n] = ProjectColumnName(n);
        return names;
    }();
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        abstract.setFields(columns[n], member[n]);
}

void fillAbstract(hl::Abstract &abstract, const QByteArray &record, const QVector<FieldCut> &cuts, ImportOptions &options)
{
    for (const FieldCut &cut : cuts) {
        try {
            abstract.setFields(cut.index, fieldValue(record, cut));
        } catch (const std::exception &) {
            // A value the store cannot take leaves the field as the new abstract has it.
        }
    }
    auto trimmed = [&](const char *column) { return TrimBlanks(abstract.Fields(QLatin1String(column)).toString()); };
    abstract.setFields(QStringLiteral("NAMEX"),
                       trimmed("lastname") + QLatin1Char(',') + trimmed("firstname") + QLatin1Char(',') + trimmed("middlename"));
    abstract.setFields(QStringLiteral("DateCreated"), QDate::currentDate().toString(Qt::ISODate));
    abstract.setFields(QStringLiteral("COMPLETED"), options.completedValue);
    if (options.useOffloadStatus) {
        // The record's export date, as stored, makes the abstract one already exported.
        abstract.setAutoFormatValues(false);
        const QDate exported = QDate::fromString(abstract.Fields(QStringLiteral("DateExported")).toString(),
                                                 QStringLiteral("yyyyMMdd"));
        abstract.setAutoFormatValues(true);
        if (exported.isValid())
            abstract.setFields(QStringLiteral("DateOffloaded"), exported.toString(Qt::ISODate));
    }
    setProjects(abstract, record, options);
}

} // namespace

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
    const QByteArray head = file.read(19);
    check.recordType = head.isEmpty() ? QChar() : QChar::fromLatin1(head.at(0));
    check.version = head.size() >= 19 ? QString(QChar::fromLatin1(head.at(18))) : QString();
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
    char probe = 0;
    const bool lineEnds = file.seek(check.recordLength) && file.getChar(&probe) && probe == '\r';
    check.lineEndFlag = lineEnds ? 2 : 1;
    check.importRecordLength = check.recordLength + (lineEnds ? 2 : 0);
    const qint64 size = file.size();
    if (lineEnds) {
        check.recordCount = countLines(file);
        return check;
    }
    if (size % check.importRecordLength != 0) {
        check.refusal = check.path + TextByNumber(1107) + TextByNumber(1108) + QLatin1Char(' ') + spaced(size)
                        + TextByNumber(1109) + TextByNumber(1110) + QLatin1Char(' ') + spaced(check.importRecordLength)
                        + QStringLiteral(". ") + cannotImport();
        return check;
    }
    check.recordCount = size / check.importRecordLength;
    return check;
}

QString RecordFault(const QByteArray &record, qint64 n, QChar fileType, int recordLength)
{
    if (record.size() != recordLength)
        return TextByNumber(2253).arg(n).arg(record.size()).arg(recordLength);
    if (QChar::fromLatin1(record.at(0)) != fileType)
        return TextByNumber(2254).arg(n).arg(QChar::fromLatin1(record.at(0))).arg(fileType);
    for (int c = 0; c < record.size(); ++c)
        if (static_cast<unsigned char>(record.at(c)) > 126)
            return TextByNumber(2255).arg(n).arg(c + 1);
    return QString();
}

ImportResult ImportNAACCRRecords(const ImportOptions &given, ImportProgress *progress)
{
    ImportOptions options = given;
    const ImportFileCheck &file = options.file;
    ImportResult result;
    RecordReader reader(file);
    qint64 i = 0;
    try {
        if (!reader.open())
            throw std::runtime_error(reader.error().toStdString());
        db::Transaction transaction(RegistryConnection);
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
        const QVector<FieldCut> cuts = fieldCuts();
        const bool voidable = file.recordType == QLatin1Char('A') || file.recordType == QLatin1Char('M');
        for (i = 1; i <= file.recordCount; ++i) {
            const QByteArray record = reader.next();
            const QString fault = RecordFault(record, i, file.recordType, file.recordLength);
            if (!fault.isEmpty()) {
                result.rejected << fault;
            } else if (voidable && record.mid(VoidColumn - 1, 4) == "VOID") {
                ++result.voided;
            } else {
                selection->AddNew(++id);
                fillAbstract(*selection, record, cuts, options);
                selection->Update();
                if (++result.created % SelectionBlock == 0)
                    freshSelection();
            }
            if (progress)
                progress->record(i, result.created, result.voided, int(qRound(double(i) * 100 / file.recordCount)));
        }
        selection->CloseRecordset();
        WriteBaseId(id);
        RegistryConnection.Execute(QStringLiteral("INSERT INTO IMPORTLOG (FILENAME, ABSCOUNT, ABSIMPORTED, ABSVOIDED, "
                                                  "AUTHID, DATEIMPORTED, REJECTED) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {file.path, file.recordCount, result.created, result.voided, CurrentUserID,
                                    QDate::currentDate().toString(Qt::ISODate),
                                    result.rejected.isEmpty() ? QVariant() : QVariant(result.rejected.join(QLatin1Char('\n')))});
        transaction.commit();
        result.completed = true;
        result.lastId = id;
    } catch (const std::exception &e) {
        result.completed = false;
        result.failure = TextByNumber(2256).arg(i) + QString::fromUtf8(e.what());
        result.created = 0;
    }
    return result;
}
