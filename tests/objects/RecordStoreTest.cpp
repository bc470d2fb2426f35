// Storing a NAACCR record into an abstract's rows: the direct way writes
// what the way through a selection writes (the same columns, the same
// values), UpdateAbstract answers as the selection does in every case, and
// only the columns whose value changes are written.

#include "AbstractFixture.h"
#include "AbstractRecordStore.h"
#include "Catalog.h"
#include "HLError.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

// The order matters: a field's table number less one is its place in this list, as tableOf uses
// it.
const QStringList abstractTables = {"Abstracts", "Abstracts_2", "Abstracts_3"};

// What the three rows of an abstract hold (each value with its kind) and
// which columns were written, or the error raised.
struct Outcome {
    // Rows are kept as table.column=type:value and written columns as table.column. With the type
    // in the text, a number 7 and a text 7 do not compare equal.
    QStringList rows, written;
    QString error;
    bool operator==(const Outcome &o) const { return rows == o.rows && written == o.written && error == o.error; }
};

// GoogleTest finds this by the namespace of Outcome and prints both outcomes in full when a
// comparison fails.
void PrintTo(const Outcome &o, std::ostream *out)
{
    *out << "error [" << o.error.toStdString() << "] written [" << o.written.join(' ').toStdString() << "] rows ["
         << o.rows.join(' ').toStdString() << "]";
}

} // namespace

// Runs a store, records what it did to one abstract and undoes it, so several ways of storing the
// same record can be compared from the same starting rows.
class RecordStore : public AbstractFixture
{
protected:
    void SetUp() override
    {
        AbstractFixture::SetUp();
        // Every column written, changed or not, is logged by a trigger.
        registry.Execute("CREATE TABLE written (tbl TEXT, col TEXT)");
        // One trigger per column is needed because a trigger on the whole table could not tell
        // which columns an UPDATE named. SQLite fires AFTER UPDATE OF for a column in the SET list
        // even when its value stays the same, which is how a needless write shows up.
        for (const QString &t : abstractTables)
            for (const QString &c : db::tableShape(registry, t)->names)
                registry.Execute(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN INSERT INTO written "
                                                "VALUES ('%4', '%5'); END")
                                     .arg(db::quoteIdent("log_" + t + "_" + c), db::quoteIdent(c), t, t, c));
    }

    int field(int item) const { return L->IndexByNAACCRItemNo(item); }
    // A table number of 0 asks for place -1, for which value() gives an empty name instead of
    // failing.
    QString tableOf(int i) const { return abstractTables.value(L->FieldAbsTable(i) - 1); }
    QString nameOf(int i) const { return L->FieldName(i); }

    // Reads the rows with plain queries, not through the classes under test. A missing row adds
    // nothing to the list, so a deleted split row is a state that can be compared too.
    Outcome capture(qint32 id)
    {
        Outcome o;
        for (const QString &t : abstractTables) {
            // The query uses the registry's own connection; another one would not see what an open
            // transaction has written.
            QSqlQuery q(registry.database());
            q.prepare("SELECT * FROM " + t + " WHERE AbsRefID = ?");
            q.addBindValue(id);
            EXPECT_TRUE(q.exec());
            while (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    o.rows << t + "." + q.record().fieldName(c) + "=" + (q.isNull(c) ? QString("Null") : QString(q.value(c).typeName()) + ":" + q.value(c).toString());
        }
        QSqlQuery w(registry.database());
        EXPECT_TRUE(w.exec("SELECT tbl || '.' || col FROM written ORDER BY rowid"));
        while (w.next())
            o.written << w.value(0).toString();
        // Sorted by name, so two ways that write the same columns in a different order still
        // compare equal.
        o.written.sort();
        return o;
    }

    // Runs `store` in a transaction that is then rolled back.
    Outcome tried(qint32 id, const std::function<void()> &store)
    {
        // Never committed. The return value is captured before this object is destroyed, so the
        // outcome shows the rows as stored, and the rollback that follows also empties the log of
        // this try.
        db::Transaction undone(registry);
        try {
            store();
        } catch (const hl::HLError &e) {
            // The rows are captured after the error but before the rollback, so a partial write
            // left behind by a failed store would show in the outcome.
            Outcome o = capture(id);
            o.error = QString::number(e.number()) + " " + e.description();
            return o;
        }
        return capture(id);
    }
};

// A table of abstracts with odd stored values, each given a record: the
// direct way (when it takes the record) writes exactly what the selection
// writes; when it does not, it writes nothing, and UpdateAbstract then
// answers as the selection does, errors included.
TEST_F(RecordStore, TheDirectWayWritesWhatTheSelectionWrites)
{
    const int city = field(70), county = field(90), birth = field(240), accession = field(550), ext = field(2810),
              done = field(2090), medRec = field(2300), remarksItem = field(2680), placeItem = field(2690);
    // The cases below need a text item and fields in different tables; should the layout change,
    // these checks fail first instead of the cases turning meaningless.
    ASSERT_EQ(L->FieldType(remarksItem), "X");
    ASSERT_GT(L->FieldAbsTable(ext), 1);
    ASSERT_GT(L->FieldAbsTable(done), L->FieldAbsTable(ext));
    const QString t2 = tableOf(ext), t3 = tableOf(done);
    // The BLOB goes into a field other than ext, so that ext can still be the column the record
    // changes.
    int other2 = 0; // another field of table 2
    for (int i = 1; i <= L->FieldsCount() && !other2; ++i)
        if (i != ext && tableOf(i) == t2 && L->FieldType(i) != "X")
            other2 = i;
    ASSERT_GT(other2, 0);
    // Each text item in Remarks is followed by this character. With three items a blank Remarks is
    // three separators, and chopping the last one, then adding Lab and a separator, fills the
    // third item alone.
    const QString sep(QChar(2));
    // The text items as a blank abstract stores them: each one empty.
    QString blankItems;
    for (int k = 0; k < L->TextFieldsCount(); ++k)
        blankItems += sep;

    struct Case {
        const char *what;
        // Two keys are not columns: "sql" holds a statement run with the id bound, and "delete"
        // names a table whose row is removed.
        QMap<QString, QVariant> stored; // "table.column" -> value bound as it is
        // The keys are layout indexes as field() returns them, not NAACCR item numbers.
        QMap<int, QString> record;      // field -> text placed in the record
        bool direct;
        QStringList written; // columns written by the selection, sorted
        int length = 0;      // of the record when shorter than the layout's
    };
    const QString tab("a\tb"), quoted("O\"Neil \\ 5"), nonLatin = QString::fromUtf8("Ñandú 😀 ż");
    // Equality is judged on the stored form: 01152004 against a stored 20040115 writes nothing,
    // while 02012005 becomes 20050201 and replaces 20050101. MedRecNum 12345 equals the same
    // digits behind six blanks. A field left blank in the record keeps its column.
    const QList<Case> cases = {
        {"equal texts write nothing",
         {{"Abstracts.AddrAtDXCity", "Springfield"}, {"Abstracts.AccNumHosp", "A1"}},
         {{city, "Springfield"}, {accession, "A1"}}, true, {}},
        {"a changed text, a Null filled, a blank field leaves its column",
         {{"Abstracts.AddrAtDXCity", "Old"}, {"Abstracts.CountyAtDX", QVariant()}, {"Abstracts.AccNumHosp", "Keep"}},
         {{city, "New"}, {county, "7"}}, true, {"Abstracts.AddrAtDXCity", "Abstracts.CountyAtDX"}},
        {"case and blanks count",
         {{"Abstracts.AddrAtDXCity", "springfield"}, {"Abstracts.AccNumHosp", "A1 "}},
         {{city, "Springfield"}, {accession, "A1"}}, true, {"Abstracts.AccNumHosp", "Abstracts.AddrAtDXCity"}},
        {"texts the packed row escapes",
         {{"Abstracts.AddrAtDXCity", quoted}, {"Abstracts.AddrCurrentCity", tab}, {t2 + "." + nameOf(ext), "\"\\"},
          {"Abstracts.AccNumHosp", "x\ny"}},
         {{city, quoted}, {field(1810), tab}, {ext, "\"\\"}, {accession, "xy"}}, true, {"Abstracts.AccNumHosp"}},
        {"non-Latin texts",
         {{"Abstracts.AddrAtDXCity", nonLatin}, {"Abstracts.AddrCurrentCity", nonLatin}},
         {{city, nonLatin}, {field(1810), nonLatin + "!"}}, true, {"Abstracts.AddrCurrentCity"}},
        {"padded fields are compared as the record holds them",
         {{"Abstracts.MedRecNum", "12345"}, {"Abstracts.CountyAtDX", "007"}},
         {{medRec, "      12345"}, {county, "007"}}, true, {}},
        {"dates in their stored form",
         {{"Abstracts.BirthDate", "20040115"}, {t3 + "." + nameOf(done), "20050101"}},
         {{birth, "01152004"}, {done, "02012005"}}, true, {t3 + "." + nameOf(done)}},
        {"a text item over stored items",
         {{"Abstracts.Remarks", "old" + sep + "kept" + sep}},
         {{remarksItem, "new remark"}}, true, {"Abstracts.Remarks"}},
        {"a text item over a Null Remarks",
         {{"Abstracts.Remarks", QVariant()}},
         {{placeItem, "Lab"}}, true, {"Abstracts.Remarks"}},
        {"text items equal to the stored ones",
         {{"Abstracts.Remarks", blankItems.chopped(1) + "Lab" + sep}},
         {{placeItem, "Lab"}}, true, {}},
        {"stored text items are cleaned when saved",
         {{"Abstracts.Remarks", "line\nbreak" + sep}},
         {{city, "Elsewhere"}}, true, {"Abstracts.AddrAtDXCity", "Abstracts.Remarks"}},
        {"a BLOB in a row is read the ordinary way",
         {{t2 + "." + nameOf(other2), QByteArray("\x00\xff", 2)}},
         {{ext, "09"}}, false, {t2 + "." + nameOf(ext)}},
        {"text that is not UTF-8 is read the ordinary way",
         {{"sql", "UPDATE Abstracts SET AddrCurrentCity = CAST(x'61ff62' AS TEXT) WHERE AbsRefID = ?"}},
         {{city, "New"}}, false, {"Abstracts.AddrAtDXCity"}},
        {"a split row the record does not use may be missing",
         {{"delete", t3}},
         {{city, "Elsewhere"}}, true, {"Abstracts.AddrAtDXCity"}},
        {"a split row the record uses is missing",
         {{"delete", t3}},
         {{done, "02012005"}}, false, {}},
        {"a date from the future is refused", {}, {{birth, "01152999"}}, false, {}},
        {"a short record",
         {{"Abstracts.AddrAtDXCity", "Old"}},
         {{city, "New"}}, true, {"Abstracts.AddrAtDXCity"}, L->FieldStart(city) + 10},
    };

    hl::AbstractRecordStore store(L);
    qint32 id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        storeAbstract(id, {});
        // The expected Remarks texts are built from blankItems, so they hold only if a blank
        // abstract really starts that way.
        ASSERT_EQ(column("Abstracts", "Remarks", id), blankItems);
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
            if (it.key() == "sql") {
                registry.Execute(it.value().toString(), {id});
                continue;
            }
            if (it.key() == "delete") {
                registry.Execute("DELETE FROM " + it.value().toString() + " WHERE AbsRefID = ?", {id});
                continue;
            }
            const QStringList at = it.key().split('.');
            // The value is bound, not written into the SQL, so a Null stays Null and a byte array
            // is stored as a BLOB.
            registry.Execute("UPDATE " + at[0] + " SET " + db::quoteIdent(at[1]) + " = ? WHERE AbsRefID = ?", {it.value(), id});
        }
        // Preparing the rows set off the triggers as well; without this the log would begin with
        // columns no store wrote.
        registry.Execute("DELETE FROM written");
        QString record(L->RecordLength(hl::hlRecordTypeA), ' ');
        for (auto it = c.record.cbegin(); it != c.record.cend(); ++it)
            record.replace(L->FieldStart(it.key()) - 1, it.value().size(), it.value());
        // For the short record this leaves the first 11 characters of the city field, enough for
        // New, and nothing after it.
        if (c.length > 0)
            record.truncate(c.length);

        const Outcome before = capture(id);
        bool direct = false;
        // The flag is set inside the call and stays false if the store throws. Each of the three
        // tries starts from the rows in `before`, since the one ahead of it was rolled back.
        const Outcome viaDirect = tried(id, [&] { direct = store.storeDirectly(registry, id, record); });
        const Outcome viaSelection = tried(id, [&] { store.storeThroughSelection(gateway, id, record); });
        const Outcome viaUpdate = tried(id, [&] { gateway.UpdateAbstract(id, record); });

        EXPECT_EQ(direct, c.direct);
        // A refusal must equal `before` completely: same rows, empty log and no error, so that the
        // selection can take over from untouched rows.
        EXPECT_EQ(viaDirect, direct ? viaSelection : before);
        EXPECT_EQ(viaUpdate, viaSelection);
        EXPECT_EQ(viaSelection.written.join(' ').toStdString(), c.written.join(' ').toStdString());
        // An error is expected just where nothing is written and the direct way refuses, as with
        // the date in 2999. Equal texts also write nothing, but there the direct way accepts the
        // record, so no error may appear.
        EXPECT_EQ(viaSelection.error.isEmpty(), !c.written.isEmpty() || c.direct);
        EXPECT_EQ(capture(id), before); // every try was rolled back
    }
}
