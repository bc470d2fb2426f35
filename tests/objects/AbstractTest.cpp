// The abstract selection over Abstracts, Abstracts_2 and Abstracts_3 on a
// database made from the shipped master: writing and reading every field,
// the text items in Remarks, the lazy fetch of split rows, formatting,
// saving in one transaction, and the gateway's forms of GetAbstract.

#include "AbstractFixture.h"
#include "HLError.h"

using hl::HLError;

class AbstractSelection : public AbstractFixture
{
protected:
    // Tests name fields by item number; the layout turns that into a position and the position
    // into a column name.
    QString nameOf(int item) { return L->FieldName(L->IndexByNAACCRItemNo(item)); }
    int indexOf(int item) { return L->IndexByNAACCRItemNo(item); }
};

TEST_F(AbstractSelection, AWrittenAbstractReadsBackFieldByField)
{
    const auto values = fullValues(1);
    storeAbstract(1, values);
    auto a = gateway.GetAbstract(1);
    ASSERT_FALSE(a->EOF_());
    // Layout positions count from 1 up to and including FieldsCount. Reading by position and
    // reading by name must give the same value.
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        EXPECT_EQ(a->FieldsByIndex(i), values[L->FieldName(i)]) << L->FieldName(i).toStdString();
        EXPECT_EQ(a->Fields(L->FieldName(i)), values[L->FieldName(i)]);
    }
    // Each value is in the table the layout names; the text items in Remarks.
    EXPECT_EQ(column("Abstracts_2", nameOf(2810), 1), values[nameOf(2810)].toString());
    EXPECT_EQ(column("Abstracts_3", nameOf(2090), 1), values[nameOf(2090)].toString());
    const QString remarks = column("Abstracts", "Remarks", 1);
    // The text items share the one Remarks column, set apart by QChar(2). Item 2520 comes first,
    // so its value and a separator open the column.
    EXPECT_EQ(remarks.count(QChar(2)), 18);
    EXPECT_TRUE(remarks.startsWith(values[nameOf(2520)].toString() + QChar(2)));
}

TEST_F(AbstractSelection, TextItemsRoundTripThroughRemarks)
{
    const QString pe = nameOf(2520), remarks = nameOf(2680);
    storeAbstract(1, {{pe, " first\r\nline "}, {remarks, "R"}});
    auto a = gateway.GetAbstract(1);
    // The ends are trimmed, and the CR and the LF each become a space, which leaves two spaces
    // between the words.
    EXPECT_EQ(a->Fields(pe).toString(), "first  line");
    EXPECT_EQ(a->FieldsByIndex(indexOf(2680)).toString(), "R");

    a->setFields(remarks, QVariant()); // a Null leaves the text item
    EXPECT_EQ(a->Fields(remarks).toString(), "R");
    // Writing Remarks by name replaces every text item.
    a->setFields("REMARKS", QString("x") + QChar(2));
    EXPECT_EQ(a->Fields(pe).toString(), "x");
    EXPECT_EQ(a->Fields(remarks).toString(), "");
    a->Update();
    a = gateway.GetAbstract(1);
    EXPECT_EQ(a->Fields(pe).toString(), "x");
    // Only one separator was written above, yet the stored column has all 18 again: saving writes
    // every text item, the empty ones included.
    EXPECT_EQ(column("Abstracts", "Remarks", 1).count(QChar(2)), 18);
}

TEST_F(AbstractSelection, SplitRowsAreFetchedOnlyWhenUsedAndOncePerMove)
{
    const QString ext = nameOf(2810);
    storeAbstract(1, {{ext, "111"}});
    storeAbstract(2, {{ext, "222"}});
    // An argument of -1 counts as not given, so the condition alone selects. Its question mark is
    // bound to the list that follows.
    auto a = gateway.GetAbstract(-1, -1, -1, "AbsRefID > ? ORDER BY AbsRefID", {0});
    EXPECT_EQ(a->Recordset(2).State(), 0); // prepared, not opened
    EXPECT_EQ(a->Fields(ext).toString(), "111");
    // A second read of table 2 runs no query: a change in the database is not seen.
    registry.Execute("UPDATE Abstracts_2 SET " + ext + " = 'ZZZ' WHERE AbsRefID = 1");
    EXPECT_EQ(a->Fields(ext).toString(), "111");
    a->MoveNext();
    a->MovePrevious(); // two moves, no column used: no query
    // The query for table 2 names abstract 1 again. Because the moves dropped the row held before,
    // the read below runs it and finds the "ZZZ" that the earlier read could not see.
    EXPECT_EQ(a->Recordset(2).Source(), "SELECT * FROM Abstracts_2 WHERE AbsrefID = 1");
    EXPECT_EQ(a->Fields(ext).toString(), "ZZZ");
    a->MoveNext();
    EXPECT_EQ(a->Fields(ext).toString(), "222");
    EXPECT_EQ(a->Recordset(3).State(), 0); // never used, never opened
    a->MoveNext();
    EXPECT_TRUE(a->EOF_());
    // Past the last abstract there is no current id to fetch a split row for, so reading such a
    // column is an error and not an empty value.
    try {
        a->Fields(ext);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1231));
    }
}

TEST_F(AbstractSelection, FormattingDiffersByIndexAndByName)
{
    const int ext = indexOf(2800); // justification Y, length 3
    storeAbstract(1, {{L->FieldName(ext), "7"}, {"DxDate", "20050507"}});
    auto a = gateway.GetAbstract(1);
    // Formatting applies to reading and writing alike while it is on. The stored "7" is read as
    // "007", filled with zeros to the field's length of 3, and the stored date 20050507 as
    // 05/07/2005.
    a->setAutoFormatValues(true);
    EXPECT_EQ(a->FieldsByIndex(ext).toString(), "007");
    EXPECT_EQ(a->Fields("DxDate").toString(), "05/07/2005");
    EXPECT_TRUE(a->Fields(nameOf(2100)).isNull()); // a Null is not formatted

    QVariant value = "7";
    a->setFieldsByIndex(ext, value);
    EXPECT_EQ(value.toString(), "007"); // the caller sees the formatted value
    QVariant empty = "";
    // By position even an empty text is filled up, to three zeros; by name it is left alone, as
    // the next call shows.
    a->setFieldsByIndex(ext, empty);
    EXPECT_EQ(empty.toString(), "000");
    a->setFieldsByName(L->FieldName(ext), empty = "");
    EXPECT_EQ(empty.toString(), ""); // by name an empty text stays empty
    QVariant date = "12/31/2004";
    a->setFieldsByName("DxDate", date);
    // A date typed as month/day/year is turned into the stored form, year first: 12/31/2004
    // becomes 20041231.
    EXPECT_EQ(date.toString(), "20041231");
    a->Update();
    // The write by name came last, so the empty text is what is saved, not the "000" from the
    // write by position.
    EXPECT_EQ(column("Abstracts_2", L->FieldName(ext), 1), "");
    EXPECT_EQ(column("Abstracts", "DxDate", 1), "20041231");

    // The selection reads the locale at each access, so the change works on a selection already
    // open: day and month swap places. TearDown resets the setting.
    hl::settings().Locale = hl::iSpanishGeneral;
    EXPECT_EQ(a->Fields("DxDate").toString(), "31/12/2004");
}

TEST_F(AbstractSelection, AFailureInTheThirdTableLeavesTheFirstTwoUnchanged)
{
    const QString t2 = nameOf(2810), t3 = nameOf(2090);
    storeAbstract(1, {{"AccNumHosp", "A1"}, {t2, "111"}, {t3, "20050101"}});
    auto a = gateway.GetAbstract(1);
    a->setFields("AccNumHosp", "A2");
    a->setFields(t2, "222");
    a->setFields(t3, "20060101");
    // SQLite's RAISE(ABORT) makes any update of the third table fail with this text. The two other
    // tables accept their changes, so only a rollback can bring these back.
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    try {
        a->Update();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1202));
        EXPECT_EQ(e.source(), "HLObjects.Abstract.Update");
        EXPECT_TRUE(e.description().contains("injected"));
    }
    // Read by SQL from the database, because the selection itself still shows the values that were
    // not saved.
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "A1");
    EXPECT_EQ(column("Abstracts_2", t2, 1), "111");
    EXPECT_EQ(column("Abstracts_3", t3, 1), "20050101");

    // Every table still holds its change: saving again writes them all.
    registry.Execute("DROP TRIGGER refuse");
    a->Update();
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "A2");
    EXPECT_EQ(column("Abstracts_2", t2, 1), "222");
    EXPECT_EQ(column("Abstracts_3", t3, 1), "20060101");
}

TEST_F(AbstractSelection, ANewAbstractIsAddedToAllTablesOrToNone)
{
    registry.Execute("CREATE TRIGGER refuse BEFORE INSERT ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    auto a = gateway.GetAbstract();
    a->AddNew(5);
    a->setFields("AccNumHosp", "A5");
    EXPECT_THROW(a->Update(), HLError);
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(registry.scalar(QString("SELECT count(*) FROM ") + table).toInt(), 0) << table;
    registry.Execute("DROP TRIGGER refuse");
    // No second AddNew: the new abstract with its fields was kept through the failure, and the
    // same Update now stores it.
    a->Update();
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(registry.scalar(QString("SELECT count(*) FROM ") + table).toInt(), 1) << table;
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 5), "A5");
}

TEST_F(AbstractSelection, TheFormsOfGetAbstract)
{
    storeAbstract(1, {});
    storeAbstract(2, {});
    registry.Execute("UPDATE Abstracts SET PatientID = 7 WHERE AbsRefID = 1"); // not reachable through the selection

    gateway.setCursorLocation(2);
    auto blank = gateway.GetAbstract();
    for (int t = 1; t <= 3; ++t) {
        // The blank form opens all three tables at once, without rows, ready for AddNew.
        EXPECT_EQ(blank->Recordset(t).State(), 1);
        EXPECT_EQ(blank->Recordset(t).CursorLocation(), 2);
    }
    EXPECT_TRUE(blank->EOF_());

    auto missing = gateway.GetAbstract(999);
    EXPECT_TRUE(missing->EOF_() && missing->BOF());
    // With no abstract found there is no id to prepare the split queries for, so these record sets
    // get no connection.
    EXPECT_TRUE(missing->Recordset(2).ActiveConnection().isNull());

    auto all = gateway.GetAbstract(0);
    EXPECT_EQ(all->RecordCount(), 2);
    // The all-rows form opens the split tables straight away, while a selection by condition
    // leaves them closed until they are used.
    EXPECT_EQ(all->Recordset(2).State(), 1);

    // No abstract has id 5, so getting abstract 1 proves that the patient id 7 made the selection.
    EXPECT_EQ(gateway.GetAbstract(5, 7)->Fields("AbsRefID").toInt(), 1); // the patient id wins
    // Alone, an id of 0 gives all rows. Together with a condition it selects nothing, although
    // abstract 2 would meet the condition.
    EXPECT_TRUE(gateway.GetAbstract(0, -1, -1, "AbsRefID = 2")->EOF_()); // the id 0 wins
    EXPECT_EQ(gateway.GetAbstract(-1, -1, -1, "AbsRefID = ?", {2})->Fields("AbsRefID").toInt(), 2);

    try {
        // The values -1 and -2 have meanings of their own; any lower id tested here is refused
        // before a query is made for it.
        gateway.GetAbstract(-3);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1100));
        EXPECT_EQ(e.source(), "HLObjects.HLDatasets.GetAbstract");
    }

    hl::settings().PreserveRecordsets = true;
    auto preserved = gateway.GetAbstract(1);
    for (int t = 1; t <= 3; ++t)
        EXPECT_TRUE(preserved->Recordset(t).Property("Preserve on Commit").toBool()) << t;
    EXPECT_FALSE(gateway.GetAbstract()->Recordset(1).Property("Preserve on Abort").toBool());
}

// The split tables of the all-rows form stand on their own first rows; the
// first abstract's values must come from its own rows, not from those.
TEST_F(AbstractSelection, AllRowsFormFetchesTheCurrentAbstractsSplitRows)
{
    const QString ext = L->FieldName(indexOf(2810));
    storeAbstract(1, {{ext, "111"}});
    storeAbstract(2, {{ext, "222"}});
    // The first row of table 2 now belongs to abstract 2, while the selection stands on abstract
    // 1. Taking the first row as it is would hand out another abstract's value.
    registry.Execute("DELETE FROM Abstracts_2 WHERE AbsRefID = 1"); // abstract 1 lost its split row
    auto all = gateway.GetAbstract(0);
    ASSERT_EQ(all->Fields("AbsRefID").toInt(), 1);
    // A missing split row is an error, so the caller is told instead of reading a neighbour's data
    // or a blank.
    EXPECT_THROW(all->Fields(ext), HLError); // not abstract 2's "222"
    all->MoveNext();
    EXPECT_EQ(all->Fields(ext).toString(), "222");
}

TEST_F(AbstractSelection, FieldsDispatchAndAdministrativeColumns)
{
    storeAbstract(1, {{"NameX", "DOE,JANE,"}, {"DateFacUpdated", "2005-01-01"}, {"Project3", -1}});
    auto a = gateway.GetAbstract(1);
    EXPECT_EQ(a->Fields(3), a->FieldsByIndex(3));
    // Text that is a number is taken as a position and not as a column name.
    EXPECT_EQ(a->Fields("3"), a->FieldsByIndex(3));
    // A value halfway between two positions goes to the even one: 2.5 gives 2, where rounding up
    // would give 3.
    EXPECT_EQ(a->Fields(2.5), a->FieldsByIndex(2)); // halves to even
    EXPECT_EQ(a->Fields("NAMEX").toString(), "DOE,JANE,");
    EXPECT_EQ(a->Fields("datefacupdated").toString(), "2005-01-01");
    EXPECT_EQ(a->Fields("PROJECT3").toInt(), -1);
    try {
        // A position has to fit a signed 16-bit number, whose limit is 32767, so 40000 fails as an
        // overflow before it is looked up.
        a->Fields(40000);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), hl::PlatformError::Overflow);
    }
    EXPECT_THROW(a->Fields("NoSuchColumn"), HLError);
    try {
        a->setFields("NoSuchColumn", "x");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1232));
    }
    try {
        // One past the last position. Unlike 40000 it fits the number type, so it gets the error
        // for an unknown field.
        a->FieldsByIndex(L->FieldsCount() + 1);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1230));
    }
    EXPECT_THROW(a->FieldName(-1), HLError);
    // Item number 0 belongs to no field and gives an empty text instead of an error.
    EXPECT_EQ(a->FieldsByNAACCRNum(0), "");
}

TEST_F(AbstractSelection, FieldInformationIsThisSelectionsCopy)
{
    auto a = gateway.GetAbstract();
    const int dx = indexOf(390);
    EXPECT_EQ(a->FieldName(dx), "DxDate");
    // The length comes back as text, while the start column and table number are numbers.
    EXPECT_EQ(a->FieldLength(dx), "8");
    EXPECT_EQ(a->FieldJustification(dx), "D");
    EXPECT_EQ(a->FieldStartCol(dx), 428);
    EXPECT_EQ(a->FieldTableNo(dx), 1);
    EXPECT_TRUE(a->FieldExists(dx));
    EXPECT_EQ(a->FieldNAACCRNumber(dx), 390);
    // These calls change only what this selection holds. The layout and a selection made
    // afterwards must still start the field at column 428.
    a->setFieldStart(dx, 5);
    a->setFieldRow(dx, 9);
    a->setFieldType(dx, "Q");
    EXPECT_EQ(a->FieldStartCol(dx), 5);
    EXPECT_EQ(a->FieldRow(dx), 9);
    EXPECT_EQ(a->FieldDataType(dx), "Q");
    EXPECT_EQ(L->FieldStart(dx), 428);
    EXPECT_EQ(gateway.GetAbstract()->FieldStart(dx), 428);
    // A change of the layout reaches the selections made after it only.
    L->setFieldRow(dx, 12);
    EXPECT_EQ(a->FieldRow(dx), 9);
    EXPECT_EQ(gateway.GetAbstract()->FieldRow(dx), 12);
}

TEST_F(AbstractSelection, MaxAndMinWalkToTheEnd)
{
    storeAbstract(1, {{"AccNumHosp", "9"}});
    storeAbstract(2, {{"AccNumHosp", "10"}});
    auto a = gateway.GetAbstract(0);
    // The values are compared as text: "9" is greater than "10" because its first character is.
    // For the same reason Min gives "10" below.
    EXPECT_EQ(a->Max("AccNumHosp"), "9");
    EXPECT_TRUE(a->EOF_());
    try {
        // Max has walked the selection to its end and does not go back. Asking again without
        // MoveFirst is an error, since no row is left to compare.
        a->Max("AccNumHosp");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1234));
        EXPECT_EQ(e.source(), "HLObjects.Abstract.Max");
    }
    a->MoveFirst();
    EXPECT_EQ(a->Min("AccNumHosp"), "10");
    storeAbstract(3, {});
    // A new selection, because the first one was made before abstract 3 was stored. Its Null in
    // AccNumHosp cannot be compared, so Min gives up with an error instead of passing over it.
    auto withNull = gateway.GetAbstract(0);
    try {
        withNull->Min("AccNumHosp");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1236));
    }
}

// A split table is fetched only when used, so it may still hold an earlier
// abstract's row when a bookmark is taken or the record sets are handed
// out: both give the current abstract's split rows.
TEST_F(AbstractSelection, BookmarksAndRecordSetsGiveTheCurrentSplitRows)
{
    const QString t2 = L->FieldName(L->IndexByNAACCRItemNo(2810));
    for (qint32 id : {1, 2, 3})
        storeAbstract(id, {{t2, QString("T2-%1").arg(id)}});
    auto a = gateway.GetAbstract(0);
    EXPECT_EQ(a->Fields(t2).toString(), "T2-1"); // table 2 opened on abstract 1
    a->MoveNext();
    gateway.CreateFacilityNAACCRBuffer(*a); // abstract 2's record
    const QVariant mark = a->BookMark();
    // Table 2 was opened on abstract 1. Handing out the record sets must first bring it to
    // abstract 2, the current one.
    EXPECT_EQ(a->Recordsets()[2].value("AbsRefID").toInt(), 2);
    a->MoveNext();
    EXPECT_EQ(a->Fields(t2).toString(), "T2-3");
    a->setBookMark(mark);
    // The bookmark leads back from abstract 3 to 2. Table 2 held abstract 3's row by then, so the
    // value and the record set below must both have been fetched again.
    EXPECT_EQ(a->Fields("AbsRefID").toInt(), 2);
    EXPECT_EQ(a->Fields(t2).toString(), "T2-2");
    EXPECT_EQ(a->Recordset(2).value("AbsRefID").toInt(), 2);
}

TEST_F(AbstractSelection, RecordSetsBookmarksAndClosing)
{
    storeAbstract(1, {});
    storeAbstract(2, {});
    auto a = gateway.GetAbstract(-1, -1, -1, "AbsRefID > 0 ORDER BY AbsRefID");
    try {
        a->Recordset(4);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1206));
        EXPECT_EQ(e.source(), "HLData.Abstract.Recordset");
        EXPECT_EQ(e.description(), " Array out-of-bounds.");
    }
    // Tables are numbered from 1. Number 0 gives a closed record set and no error, whereas 4 is
    // refused above.
    EXPECT_EQ(a->Recordset(0).State(), 0);

    const QVariant mark = a->BookMark();
    // A bookmark is a list indexed by table number, and a table that was not open when it was
    // taken has a Null entry. Going back to the bookmark must not open that table either.
    EXPECT_TRUE(mark.toList().value(3).isNull()); // table 3 never opened
    a->MoveNext();
    a->setBookMark(mark);
    EXPECT_EQ(a->Fields("AbsRefID").toInt(), 1);
    EXPECT_EQ(a->Recordset(3).State(), 0);

    // Asking for all record sets opens the split tables for the current abstract: table 3, closed
    // until here, has state 1 below. The vector has four entries so that the table number is the
    // index.
    const QVector<db::Recordset> tables = a->Recordsets();
    ASSERT_EQ(tables.size(), 4);
    EXPECT_EQ(tables[0].State(), 0);
    EXPECT_EQ(tables[3].State(), 1);
    // The vector holds the selection's own record sets and not copies, so moving or closing one
    // affects the other.
    EXPECT_TRUE(tables[3].sameAs(a->Recordset(3)));

    a->CloseRecordset();
    // The closed record set itself raises the database layer's error here. Recordsets checks first
    // and raises one of the library's own.
    EXPECT_THROW(a->EOF_(), db::DbError);
    try {
        a->Recordsets();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1205));
        EXPECT_EQ(e.description(), "Abstract recordsets have not been opened yet");
    }
}

TEST_F(AbstractSelection, CriticalFieldsMissing)
{
    storeAbstract(1, {{"AccNumHosp", "1"}, {"DxDate", ""}});
    auto a = gateway.GetAbstract(1);
    EXPECT_FALSE(a->CriticalFieldsMissing());
    // The flag is set on the layout after the selection was made, and the selection sees it:
    // unlike the field information it copies, the critical flags are read from the shared layout.
    L->setFieldCriticalFlag(indexOf(390), 1); // DxDate is empty text
    EXPECT_TRUE(a->CriticalFieldsMissing());
    L->setFieldCriticalFlag(indexOf(390), 0);
    L->setFieldCriticalFlag(indexOf(2100), 1); // a Null does not count as empty
    // Item 2100 was not stored and is Null, and only an empty text counts as missing, so the
    // abstract passes.
    EXPECT_FALSE(a->CriticalFieldsMissing());
}

TEST_F(AbstractSelection, TaggedTextEscapesAndReadsBack)
{
    const QString tricky = "O'Neil \"Jr\" <&>";
    storeAbstract(1, {{"LastName", tricky}, {"DxDate", "20050507"}});
    storeAbstract(2, {{"LastName", "Second"}});
    auto a = gateway.GetAbstract(0);
    const QString xml = a->GetXML().toString();
    // Writing the text walks from the current abstract to the end and stays there. That is why the
    // second GetXML below has no records between its outer tags.
    EXPECT_TRUE(a->EOF_());
    EXPECT_TRUE(xml.startsWith("<Recordset>\r\n<Record Row=\"1\">\r\n<Fields>\r\n <Field Name = \""));
    EXPECT_TRUE(xml.contains("<Record Row=\"2\">"));
    // The quotes, the ampersand and the angle brackets must be escaped, or they would break the
    // tags around them. Reading the text back gives the name as it was.
    EXPECT_FALSE(xml.contains(tricky));

    auto back = gateway.GetAbstractXML(xml);
    // Reading returns the gateway's own layout, with the abstract's values placed in its fields,
    // and not a new object.
    EXPECT_EQ(back, L);
    EXPECT_EQ(L->fieldvalue(indexOf(2230)), tricky); // the first abstract only
    EXPECT_EQ(L->fieldvalue(indexOf(390)), "20050507");

    EXPECT_EQ(a->GetXML().toString(), "<Recordset>\r\n\r\n</Recordset>");
    // Text without a record has nothing to fill the layout from and is refused.
    EXPECT_THROW(gateway.GetAbstractXML("<Recordset></Recordset>"), HLError);
}

TEST_F(AbstractSelection, GlobalRecordSetsAndAnyQuery)
{
    hl::HLDataSets fresh;
    fresh.SetConnectionManager(manager);
    fresh.SetNAACCRLayout(L);
    fresh.CloseGlobalRecordsets(); // none made yet on this thread: nothing to close

    storeAbstract(1, {});
    auto blank = gateway.GetAbstract(); // shares the thread's global abstract record sets
    gateway.CloseGlobalRecordsets();
    // The blank selection works on the shared record sets and not on its own, so closing those
    // closes it as well.
    EXPECT_EQ(blank->State(), 0);

    gateway.OpenGlobalRecordsets();
    // This form uses the global record sets, which is why they are opened again first. The index
    // is chosen before the seek, since the seek looks up its value in that index.
    auto whole = gateway.GetAbstract(-2); // whole tables, for seeks
    EXPECT_EQ(whole->RecordCount(), 1);
    whole->setIndex("PrimaryKey");
    whole->SeekRecord(1);
    EXPECT_EQ(whole->Fields("AbsRefID").toInt(), 1);
    gateway.CloseGlobalRecordsets();
    EXPECT_EQ(whole->State(), 0);

    db::Recordset rs = gateway.GetRecordset("SELECT count(*) AS n FROM Abstracts");
    EXPECT_EQ(rs.value("n").toInt(), 1);
    EXPECT_EQ(gateway.GetRecordset("SELECT * FROM Abstracts WHERE AbsRefID = ?", 0, 1, {1}).RecordCount(), 1);
    try {
        // The second argument is a cursor type given as a number. A word in its place fails as a
        // type mismatch before the query runs.
        gateway.GetRecordset("SELECT * FROM Abstracts", "forward");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), hl::PlatformError::TypeMismatch);
    }
}

// Moving off an abstract with changes pending in table 1, in a split table
// and in a text item saves them all in one transaction, or none of them.
TEST_F(AbstractSelection, AMoveSavesEveryPendingTableOrNoneAndSaysWhy)
{
    const QString t2 = nameOf(2810), text = nameOf(2520);
    storeAbstract(1, {{"AccNumHosp", "A1"}, {t2, "111"}});
    storeAbstract(2, {{"AccNumHosp", "A2"}, {t2, "222"}});
    auto a = gateway.GetAbstract(-1, -1, -1, "AbsRefID > 0 ORDER BY AbsRefID");
    a->setFields("AccNumHosp", "B1");
    a->setFields(t2, "991");
    a->setFields(text, "note");
    // The move saves the pending changes before it leaves abstract 1, without a call of Update.
    a->MoveNext();
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "B1");
    EXPECT_EQ(column("Abstracts_2", t2, 1), "991");
    EXPECT_TRUE(column("Abstracts", "Remarks", 1).startsWith("note" + QString(QChar(2))));

    a->setFields("AccNumHosp", "B2");
    a->setFields(t2, "992");
    // Only table 2 refuses now. The change of AccNumHosp in table 1 must be undone with it, so
    // "A2" is still stored below.
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_2 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    try {
        a->MovePrevious();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1202));
        EXPECT_TRUE(e.description().contains("injected"));
    }
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 2), "A2");
    EXPECT_EQ(a->Fields("AbsRefID").toInt(), 2); // the selection stayed on its abstract
    registry.Execute("DROP TRIGGER refuse");
    // The changes of abstract 2 stayed pending through the failure, so the same move now saves
    // both and then goes to abstract 1.
    a->MovePrevious();
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 2), "B2");
    EXPECT_EQ(column("Abstracts_2", t2, 2), "992");
    EXPECT_EQ(a->Fields("AbsRefID").toInt(), 1);
}

TEST_F(AbstractSelection, CancelAfterAFailedUpdateShowsWhatIsStored)
{
    const QString t2 = nameOf(2810), t3 = nameOf(2090);
    storeAbstract(1, {{"AccNumHosp", "A1"}, {t2, "111"}, {t3, "20050101"}});
    auto a = gateway.GetAbstract(1);
    a->setFields("AccNumHosp", "A2");
    a->setFields(t2, "222");
    a->setFields(t3, "20060101");
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(a->Update(), HLError);
    // After a failed Update the selection still holds the new values so that saving can be tried
    // again. CancelUpdate gives that up in all three tables, and the reads below show the stored
    // values again.
    a->CancelUpdate();
    EXPECT_EQ(a->Fields("AccNumHosp").toString(), "A1");
    EXPECT_EQ(a->Fields(t2).toString(), "111");
    EXPECT_EQ(a->Fields(t3).toString(), "20050101");
}

TEST_F(AbstractSelection, ANullForRemarksIsRefusedAndKeepsTheTextItems)
{
    const QString text = nameOf(2520);
    storeAbstract(1, {{text, "kept"}});
    auto a = gateway.GetAbstract(1);
    try {
        // A Null for a single text item is passed over, but a Null for the whole column would wipe
        // out every item, so it is an error. The later Update must still write the old text.
        a->setFields("Remarks", QVariant());
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1232));
    }
    EXPECT_EQ(a->Fields(text).toString(), "kept");
    a->Update();
    EXPECT_TRUE(column("Abstracts", "Remarks", 1).startsWith("kept"));
}

// A selection by condition is walked in key order a block at a time, the
// split rows of a block read together: every abstract is seen once, with
// its own split values, across block edges, and abstracts added behind
// the walk are not seen.
TEST_F(AbstractSelection, AWalkByConditionSeesEveryAbstractOnceInKeyOrder)
{
    const QString t2 = nameOf(2810), t3 = nameOf(2090);
    QList<qint64> expected;
    {
        // One transaction around the 3600 inserts, so that SQLite does not commit each of them
        // separately.
        db::Transaction t(registry);
        // Even ids from 2400 down to 2, stored in falling order; prepend puts the expected list in
        // rising order. The walk must sort by key itself, as neither the insertion order nor the
        // condition does.
        for (qint64 id = 2400; id >= 2; id -= 2) { // more than two blocks, out of order
            registry.Execute("INSERT INTO Abstracts (AbsRefID, AccNumHosp) VALUES (?, ?)", {id, "A" + QString::number(id)});
            registry.Execute("INSERT INTO Abstracts_2 (AbsRefID, " + t2 + ") VALUES (?, ?)", {id, QString::number(id % 1000)});
            // The id filled up to four digits makes each value tell its abstract: 38 gives
            // "20050038". The value in table 2 is the remainder by 1000, so 2400 gives "400".
            registry.Execute("INSERT INTO Abstracts_3 (AbsRefID, " + t3 + ") VALUES (?, ?)", {id, "2005" + QString::number(id).right(4).rightJustified(4, '0')});
            expected.prepend(id);
        }
        t.commit();
    }
    expected << 5000;
    auto a = gateway.GetAbstract(-1, -1, -1, "AccNumHosp LIKE 'A%'");
    QList<qint64> seen;
    for (; !a->EOF_(); a->MoveNext()) {
        const qint64 id = a->Fields("AbsRefID").toLongLong();
        seen << id;
        // An ASSERT, so the walk stops at the first abstract that has another one's split values
        // and names its id.
        ASSERT_EQ(a->Fields(t2).toString(), QString::number(id % 1000)) << id;
        ASSERT_EQ(a->Fields(t3).toString(), "2005" + QString::number(id).right(4).rightJustified(4, '0')) << id;
        // Both abstracts are added in the middle of the walk. Id 1 lies before the current key and
        // must not turn up; id 5000 lies after all the others and must be seen last, with split
        // values that fit the same checks: 5000 gives "0" and "20055000".
        if (id == 1000) {
            storeAbstract(1, {{"AccNumHosp", "A1"}});    // behind the walk
            storeAbstract(5000, {{"AccNumHosp", "A5000"}, {t2, "0"}, {t3, "20055000"}}); // ahead of it
        }
    }
    EXPECT_EQ(seen, expected);
}
