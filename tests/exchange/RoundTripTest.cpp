// A registry's round trip: a data folder with every kind of value is
// exported, the file imported into an empty data folder and exported again.
// Every abstract comes back, and the second file equals the first but for
// what the import itself is told to do:
//   - a blank zero-filled item (justification Y or Z) comes back as zeros;
//   - an abstract without project flags gains the import's project (the
//     first of the list, as a record that flags none does);
//   - a text item loses its leading blanks.
#include "ExportFixture.h"

#include "AbsBaseId.h"
#include "NAACCRImport.h"
#include "ScratchDataFolder.h"

#include <QDate>

namespace {

constexpr int Abstracts = 40;
constexpr int LineBytes = 6696;
constexpr int ProjectFlags = 5925; // project n in column 5924 + n

// Letters Windows-1252 has, some of them at 0x80 to 0x9F where it differs
// from Latin-1 (Š Œ Ž ’ Ÿ).
const char *const Names[] = {"PEÑA", "MUÑOZ", "JOSÉ", "ŠKODA", "ŒUVRE", "ŽÁK", "FRANÇOIS", "BJÖRK", "D’ARCY", "ŸVES",
                             "O'NEIL"};
// Text items with tabs, line ends, leading blanks and letters a text item
// does not keep.
const char *const Texts[] = {"LINE ONE\r\nLINE\tTWO", "\tLEADING TAB", "  LEADING BLANKS", "CAFÉ AU LAIT", "LF\nONLY"};
// Stored dates of every form: whole, unknown day, unknown month and day,
// zero, the codes 8s and 9s, a year to come (written blank), empty, Null.
const QVariant Dates[] = {"20031205", "20030599", "20059999", "00000000", "88888888", "99999999", "20991231", "",
                          QVariant(), "19990101"};
const char *const RecordTypes[] = {"A", "M", "C", "I", ""};

bool isNameOrAddress(const QString &field)
{
    return field.contains("Name", Qt::CaseInsensitive) || field.startsWith("Addr", Qt::CaseInsensitive);
}

// The stored value of layout field i in abstract k.
QVariant generated(int i, int k)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    const QString name = L.FieldName(i), just = L.FieldJustification(i);
    const int length = L.FieldLength(i), item = L.FieldNumber(i);
    switch (item) {
    case 10: return k == 1 ? "A" : RecordTypes[k % 5];
    case 50: return CurNAACCRVersion;
    case 20: return QString::number(1000 + k);                         // PID
    case 550: return QString("2024%1").arg(k, 5, 10, QLatin1Char('0')); // accession number
    case 560: return "00";                                            // sequence number
    }
    if (L.FieldType(i).startsWith('X'))
        return QString::fromUtf8(Texts[(k + i) % 5]).left(length);
    if (just == "D")
        return Dates[(k + i) % 10];
    if (just == "Y" || just == "Z") // a quarter Null: blank in the first file
        return (k + i) % 4 == 0 ? QVariant() : QVariant(QString::number((k * 7 + i) % 97).left(length));
    if (isNameOrAddress(name))
        return QString::fromUtf8(Names[(k + i) % 11]).left(length);
    return QString::number(k * 31 + i, 36).toUpper().left(length);
}

// Every layout field of abstract k, its projects (none for every fifth),
// complete.
QVariantMap abstractValues(int k)
{
    QVariantMap values;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        values[CurrentLayout->FieldName(i)] = generated(i, k);
    for (int n = 1; n <= 20; ++n)
        values[QString("Project%1").arg(n)] = k % 5 != 0 && ((k + n) % 3 == 0 || n == (k - 1) % 20 + 1) ? -1 : 0;
    values["Completed"] = 1;
    return values;
}

// The first file's line as the second file writes it, by the rules above.
QByteArray expectedAgain(QByteArray line, const QByteArray &importProjects)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    for (int i = 1; i <= L.FieldsCount(); ++i) {
        const int from = L.FieldStart(i) - 1, length = L.FieldLength(i);
        const QByteArray value = line.mid(from, length);
        const QString just = L.FieldJustification(i);
        if ((just == "Y" || just == "Z") && value.trimmed().isEmpty())
            line.replace(from, length, QByteArray(length, '0'));
        else if (L.FieldType(i).startsWith('X')) {
            qsizetype lead = 0;
            while (lead < value.size() && value[lead] == ' ')
                ++lead;
            line.replace(from, length, value.mid(lead).leftJustified(length, ' '));
        }
    }
    if (line.mid(ProjectFlags - 1, 20) == QByteArray(20, '0'))
        line.replace(ProjectFlags - 1, 20, importProjects);
    return line;
}

// Where two lines first differ, and in which field.
std::string firstDifference(const QByteArray &got, const QByteArray &want)
{
    int c = 0;
    while (c < got.size() && c < want.size() && got[c] == want[c])
        ++c;
    QString field;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        if (c + 1 >= CurrentLayout->FieldStart(i) && c + 1 < CurrentLayout->FieldStart(i) + CurrentLayout->FieldLength(i))
            field = CurrentLayout->FieldName(i);
    return QString("column %1 (%2): got \"%3\", want \"%4\"")
        .arg(c + 1)
        .arg(field, QString::fromLatin1(got.mid(c, 16)), QString::fromLatin1(want.mid(c, 16)))
        .toStdString();
}

} // namespace

class RoundTripTest : public ExportFixture
{
protected:
    // Leaves the first data folder for a new, empty one.
    void moveToEmptyFolder()
    {
        shutDown();
        programFolder = InstallScratchProgram(second.path());
        ASSERT_FALSE(programFolder.isEmpty());
        startUp();
        CurrentUserID = "ABC";
        AppPath = programFolder;
    }

    QTemporaryDir second;
};

TEST_F(RoundTripTest, TheProgramsOwnExportImportsBackWholeAndWritesTheSameFile)
{
    for (int k = 1; k <= Abstracts; ++k)
        store(k, abstractValues(k));
    ASSERT_TRUE(ExportDBRecs(false, 0));
    const QByteArray first = file();
    ASSERT_EQ(first.size(), Abstracts * LineBytes);
    ASSERT_TRUE(first.contains("PE\xD1" "A")) << "Windows-1252 letters in the file";
    ASSERT_TRUE(first.contains("\x8A" "KODA"));

    moveToEmptyFolder();
    const QString imported = QDir(second.path()).filePath("first.txt");
    {
        QFile f(imported);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(first);
    }
    ImportOptions options;
    options.file = CheckImportFile(imported);
    ASSERT_TRUE(options.file.ok()) << options.file.refusal.toStdString();
    options.useFileProjects = true;
    options.listProjects = {1, 7};
    options.projectChoice = {false, true};
    options.completedValue = 1;
    const ImportResult result = ImportNAACCRRecords(options);
    ASSERT_TRUE(result.completed) << result.failure.toStdString();
    EXPECT_EQ(result.created, Abstracts);
    EXPECT_EQ(result.voided, 0);
    EXPECT_EQ(result.notes, QStringList()) << result.notes.join("\n").toStdString();
    EXPECT_EQ(ReadBaseId(), Abstracts);

    dialog.answer = QDir(second.path()).filePath("again.txt");
    select(QString());
    ASSERT_TRUE(ExportDBRecs(false, 0));
    const QByteArray again = file();
    ASSERT_EQ(again.size(), first.size());
    // An abstract without flags gains the entry chosen and the first of the list.
    QByteArray importProjects(20, '0');
    importProjects[0] = importProjects[6] = '1';
    for (int k = 0; k < Abstracts; ++k) {
        SCOPED_TRACE(k + 1);
        const QByteArray want = expectedAgain(first.mid(k * LineBytes, LineBytes), importProjects);
        const QByteArray got = again.mid(k * LineBytes, LineBytes);
        EXPECT_TRUE(got == want) << firstDifference(got, want);
    }
}
