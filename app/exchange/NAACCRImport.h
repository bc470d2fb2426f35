#pragma once
// The NAACCR import: a file of fixed-width NAACCR records becomes new
// abstracts. The file is checked first (record version, record type, line
// ends, length); then the records are read at the first record's length,
// whatever their type letter; each is checked before anything of it is
// written (ImportRecord.h), voided records are counted and skipped, and each
// good record becomes one abstract with the next id. The abstracts, the id
// counter and the import log row are written in one transaction: a failure
// keeps nothing of the file.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// What the file check found, or why the file is refused (`refusal`).
struct ImportFileCheck {
    QString path;
    QString refusal;
    QChar recordType;     // FileRecordType: column 1 of the first record
    QString version;      // column 19 of the first record
    int recordLength = 0; // without line ends
    int importRecordLength = 0; // ImportRecordLength: with line ends
    int lineEndFlag = 1;  // LineEndFlag: 1 none, 2 line ends after each record
    int lineEndBytes = 0; // 2 for CR LF, 1 for LF alone, 0 for none
    qint64 recordCount = 0; // FileRecordCount
    bool ok() const { return refusal.isEmpty(); }
};

// Checks the chosen file in this order: it opens, its record version is the
// current layout's, its record type is known, whether a CR (or, in a file
// of LF alone, an LF) follows the first record, and that its length is a
// whole number of records, line ends included.
ImportFileCheck CheckImportFile(const QString &path);

// The record length of a record type, 0 for an unknown type.
int RecordLengthOfType(QChar type);

struct ImportOptions {
    ImportFileCheck file;
    int completedValue = 0;        // CompletedValue: 1 complete, 0 not
    bool useFileProjects = false;  // chkProjects
    bool useOffloadStatus = false; // chkOffLoad
    QList<int> listProjects;       // the project number of each entry of lstProjects
    QVector<bool> projectChoice;   // ProjectChoice: entry k was selected
};

// Told after each record: its number, the abstracts created, the voided
// records met and the percentage done.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void record(qint64 current, qint64 created, qint64 voided, int percent) = 0;
};

struct ImportResult {
    bool completed = false; // false: nothing of the file was kept
    QString failure;        // why, when not completed
    qint64 created = 0;
    qint64 voided = 0;
    // The import's list, "record n: ..." in record order: records not
    // imported and why, control bytes stored as blanks, possible duplicates.
    QStringList notes;
    qint32 lastId = 0;      // the id counter afterwards
};

// ImportNAACCRRecords: imports the checked file.
ImportResult ImportNAACCRRecords(const ImportOptions &options, ImportProgress *progress = nullptr);
