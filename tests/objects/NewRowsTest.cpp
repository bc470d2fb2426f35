// New rows and ids: AddAbstract from a NAACCR record, and the counters of
// BaseIDs.

#include "AbstractFixture.h"
#include "HLError.h"

using hl::HLError;

// Builds records from item numbers and texts, so a test names just the items it cares about and
// the rest stays blank.
class NewRows : public AbstractFixture
{
protected:
    int indexOf(int item) { return L->IndexByNAACCRItemNo(item); }
    QString record(const QMap<int, QString> &items)
    {
        QString r(6694, ' ');
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            const int i = indexOf(it.key());
            // FieldStart counts from 1 and QString from 0, hence the minus one. Replacing as many
            // characters as the value has keeps the record at 6694; a text longer than its field
            // would run into the next one.
            r.replace(L->FieldStart(i) - 1, it.value().size(), it.value());
        }
        return r;
    }
};

TEST_F(NewRows, AnAbstractFromARecordGoesIntoItsThreeTables)
{
    const QString ext = L->FieldName(indexOf(2800)); // Y, length 3, table 2
    // Record dates are month, day, year: 01152004 is stored as 20040115. The blanks around the 7
    // are dropped and zeros fill its length of 3, giving 007.
    const QString rec = record({{390, "01152004"}, {2230, "O'NEIL"}, {2800, " 7 "}, {2520, "text item"}, {2090, "00000000"}});
    EXPECT_EQ(gateway.AddAbstract(rec, true, {1, 2}), nullptr);
    EXPECT_EQ(column("Abstracts", "DxDate", -1), "20040115");
    EXPECT_EQ(column("Abstracts", "LastName", -1), "O'NEIL");
    EXPECT_EQ(column("Abstracts_2", ext, -1), "007");
    EXPECT_EQ(column("Abstracts_3", "DtCaseComp", -1), "00000000");
    // Blank fields are empty texts, dates included; text items are not inserted.
    EXPECT_EQ(registry.scalar("SELECT typeof(FirstName) || typeof(BirthDate) || typeof(Remarks) FROM Abstracts").toString(),
              "texttextnull");
    gateway.AddAbstract(rec, false, {}, 42);
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(registry.scalar(QString("SELECT count(*) FROM ") + table + " WHERE AbsRefID = 42").toInt(), 1);
}

TEST_F(NewRows, AFailedInsertLeavesNoPartOfTheAbstract)
{
    // ABORT undoes just the statement that failed, so the empty tables below show that the three
    // inserts stand or fall together.
    registry.Execute("CREATE TRIGGER refuse BEFORE INSERT ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(gateway.AddAbstract(record({{390, "01152004"}}), true, {}, 7), db::DbError);
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(registry.scalar(QString("SELECT count(*) FROM ") + table).toInt(), 0) << table;
    registry.Execute("DROP TRIGGER refuse");
    // Id 7 can be used again, so the refused attempt left no row holding it.
    gateway.AddAbstract(record({{390, "01152004"}}), true, {}, 7);
    EXPECT_THROW(gateway.AddAbstract(record({}), true, {}, 7), db::DbError); // the id is taken
    EXPECT_EQ(registry.scalar("SELECT count(*) FROM Abstracts_2").toInt(), 1);
}

TEST_F(NewRows, CountersHandOutTheNextValue)
{
    registry.Execute("INSERT INTO BaseIDs (BaseIDName, BaseID) VALUES ('Patients', 41), ('O''Brien', 0)");
    EXPECT_EQ(gateway.NewBaseId("Patients"), 42);
    EXPECT_EQ(registry.scalar("SELECT BaseID FROM BaseIDs WHERE BaseIDName = 'Patients'").toInt(), 42);
    // The name matches in another case, and the count goes on from the stored 42.
    EXPECT_EQ(gateway.BaseID("patients"), 43);
    EXPECT_EQ(gateway.NewBaseId("O'Brien"), 1); // the name is a bound value
    // An unknown name gives 0 and adds no row; a missing table raises an error instead.
    EXPECT_EQ(gateway.NewBaseId("NoSuchCounter"), 0);
    EXPECT_EQ(registry.scalar("SELECT count(*) FROM BaseIDs").toInt(), 2);
    registry.Execute("DROP TABLE BaseIDs");
    EXPECT_THROW(gateway.NewBaseId("Patients"), db::DbError);
}
