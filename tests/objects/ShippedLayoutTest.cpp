// The layout shipped in the master database: it loads, its fields tile
// inside the record, and every field has exactly one home in the abstract,
// patient and tumour tables of the same database.

#include "Catalog.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"
#include "modGlobals.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks the layout stored in the shipped master database against the real tables of that same
// database. Before a test body runs, SetUp opens a fresh copy of the master and hands that single
// connection to the manager as both control and registry; the gateway then loads the layout
// through it. The tests compare what the layout says about its fields with fixed figures, with
// each other and with the column lists read directly from the connection. The figures describe the
// shipped data, so a change to the master's layout needs a matching change here.
class ShippedLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are global to the process. They are reset here and again in TearDown, so
        // that neither an earlier test nor this one can influence the next.
        hl::settings() = hl::LibrarySettings();
        // Work on a copy, as the program does with the master.
        const QString master = TAVRIN_APP_DIR "/MDBS/MASTER.MDB";
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // database that isn't there.
        ASSERT_TRUE(QFile::exists(master));
        copy = dir.filePath("TEMPMASTER.MDB");
        ASSERT_TRUE(QFile::copy(master, copy));
        conn = db::Connection::create();
        conn.Open(copy);
        manager = std::make_shared<hl::HLConnection>();
        manager->setControl(conn);
        manager->setRegistry(conn);
        gateway.SetConnectionManager(manager);
    }
    void TearDown() override { hl::settings() = hl::LibrarySettings(); }

    // Members are destroyed in reverse order, so being declared first keeps the directory in place
    // until the gateway, manager and connection are gone.
    QTemporaryDir dir;
    QString copy;
    db::Connection conn;
    std::shared_ptr<hl::HLConnection> manager;
    hl::HLDataSets gateway;
};

TEST_F(ShippedLayout, LoadsTheCurrentVersion11Layout)
{
    // Loaded by "Description", the text fields come first: the loop at the end expects type X at
    // indexes 1 to 18.
    auto L = gateway.GetNAACCRLayout(-1, "Description");
    EXPECT_EQ(L->Version(), "B");
    EXPECT_EQ(L->FieldsCount(), 362);
    EXPECT_EQ(L->TextFieldsCount(), 18);
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeA), 6694);
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeI), 1946);
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeC), 2644);
    EXPECT_EQ(L->ColVersionID(), 19);
    EXPECT_EQ(L->ColRecType(), 1);
    EXPECT_EQ(L->ColProjects(), 5925);
    EXPECT_TRUE(L->MetaFileName().endsWith("/TAVRIN11.RMF"));
    EXPECT_EQ(L->AbsTableCnt(), 3);
    EXPECT_EQ(L->PatTableCnt(), 2);
    EXPECT_EQ(L->MedTableCnt(), 2);
    // An item number isn't an index, so it is looked up first. Items 10 and 50 start at columns 1
    // and 19, the same columns that ColRecType and ColVersionID give above.
    EXPECT_EQ(L->FieldStart(L->IndexByNAACCRItemNo(10)), 1);
    EXPECT_EQ(L->FieldStart(L->IndexByNAACCRItemNo(50)), 19);
    for (int i = 1; i <= L->TextFieldsCount(); ++i)
        EXPECT_EQ(L->FieldType(i), "X");
}

TEST_F(ShippedLayout, FieldsTileInsideTheRecordWithoutOverlap)
{
    auto L = gateway.GetNAACCRLayout();
    // One element more than the longest record, so that columns 1 to 6694 index it directly. 0
    // means free, which can't be mistaken for a field because field indexes start at 1.
    QVector<int> owner(6695, 0);
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        const int start = L->FieldStart(i), length = L->FieldLength(i);
        // These three are ASSERTs because the loop below writes to owner[c]; a field reaching
        // outside 1 to 6694 would write outside the vector. A length of 0 would claim no column
        // and go unnoticed.
        ASSERT_GE(start, 1) << L->FieldName(i).toStdString();
        ASSERT_GE(length, 1) << L->FieldName(i).toStdString();
        ASSERT_LE(start + length - 1, 6694) << L->FieldName(i).toStdString();
        // A field with start 19 and length 3 claims columns 19, 20 and 21. Two fields may touch
        // but not share a column.
        for (int c = start; c < start + length; ++c) {
            EXPECT_EQ(owner[c], 0) << "column " << c << " of " << L->FieldName(i).toStdString();
            owner[c] = i;
        }
    }
    // The program's own columns stay free of items: the void mark and the
    // two blocks of project flags.
    for (int c : {4561, 4564, 5197, 5216, 5925, 5944})
        EXPECT_EQ(owner[c], 0) << c;
}

TEST_F(ShippedLayout, EveryFieldHasExactlyOneHomeInEachKindOfTable)
{
    auto L = gateway.GetNAACCRLayout();
    // Column name (upper case) -> declared size, per table.
    QHash<QString, QHash<QString, int>> tables;
    // Table 1 has the bare name and the others a suffix: "Abstracts", then "Abstracts_2". Each
    // column list is read once and kept. Use the returned reference before the next call, since a
    // later insertion may move the entries.
    auto columnsOf = [&](const char *base, int t) -> const QHash<QString, int> & {
        const QString name = t == 1 ? QString(base) : QString(base) + "_" + QString::number(t);
        if (!tables.contains(name))
            for (const db::ColumnInfo &c : db::columns(conn, name))
                tables[name].insert(c.name.toUpper(), c.definedSize);
        return tables[name];
    };
    // Names are compared in upper case, so two fields differing only in case count as duplicates.
    QSet<QString> columnsSeen;
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        const QString name = L->FieldName(i), upper = name.toUpper();
        const std::string n = name.toStdString();
        EXPECT_FALSE(columnsSeen.contains(upper)) << n;
        columnsSeen.insert(upper);
        const bool text = L->FieldType(i) == "X";
        ASSERT_GE(L->FieldAbsTable(i), 1) << n;
        // A field with abstract table 2 must give no, yes, no for the three tables. A text field
        // has a table number too, but must not appear as a column in any of them.
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(columnsOf("Abstracts", t).contains(upper), !text && L->FieldAbsTable(i) == t) << n << " " << t;
        // Table number 0 means that the field isn't kept for patients; it then matches no t, and
        // its name must be missing from every patient table.
        for (int t = 1; t <= L->PatTableCnt(); ++t)
            EXPECT_EQ(columnsOf("Patients", t).contains(upper), L->FieldPatTable(i) == t) << n;
        for (int t = 1; t <= L->MedTableCnt(); ++t)
            EXPECT_EQ(columnsOf("MedicalSum", t).contains(upper), L->FieldMedTable(i) == t) << n;
        // The flag and the table number are separate answers of the layout and must agree.
        // Comparing both with 0 accepts any nonzero flag as yes.
        EXPECT_EQ(L->IsPatientField(i) != 0, L->FieldPatTable(i) != 0) << n;
        EXPECT_EQ(L->IsMedicalSummaryField(i) != 0, L->FieldMedTable(i) != 0) << n;
        if (!text) { // a column is wide enough for its field
            // value() gives 0 for a column that isn't there, so a missing column fails here as
            // well.
            EXPECT_GE(columnsOf("Abstracts", L->FieldAbsTable(i)).value(upper), L->FieldLength(i)) << n;
        }
    }
}

TEST_F(ShippedLayout, ColumnsTheProgramQueriesByNameAreInTheFirstAbstractTable)
{
    auto L = gateway.GetNAACCRLayout();
    // These names are looked up in the table itself, not in the layout, because not every column
    // has to be a layout field.
    for (const char *name : {"NameX", "AbsRefID", "BirthDate", "PID", "SOCSEC", "Sex", "AccNumHosp", "SeqNumHosp",
                             "Date1stCont", "DxDate", "PSite", "RepHosp", "Lateral", "HistTypeICDO2", "BehaviorICDO2",
                             "HistTypeICDO3", "BehaviorICDO3", "MedRecNum", "DateLastContact", "VitalStatus",
                             "Abstractor", "DateCreated", "Completed", "DateOffloaded", "Project1", "Project20",
                             "Remarks"})
        EXPECT_TRUE(db::columnExists(conn, "Abstracts", name)) << name;
    EXPECT_TRUE(db::columnExists(conn, "Abstracts_2", "NAACCRRecVer"));
    // For these it is enough that the layout knows them, in whichever table they are kept; a found
    // index is at least 1.
    for (const char *name : {"DtCaseComp", "DateLastChgd", "DateExported", "LastName", "FirstName", "MiddleName",
                             "CSVer1st", "CSVerLatest", "SeqNumCentr"})
        EXPECT_GT(L->IndexByFieldName(name), 0) << name;
}
