// NAACCR record buffers: an abstract turned into its fixed-width record and
// a record stored back into an abstract.

#include "AbstractFixture.h"
#include "HLError.h"

using hl::HLError;

class RecordBuffer : public AbstractFixture
{
protected:
    int indexOf(int item) { return L->IndexByNAACCRItemNo(item); }
    QString at(const QString &buffer, int i) { return buffer.mid(L->FieldStart(i) - 1, L->FieldLength(i)); }
    // The record built field by field the plain way: each field's formatted
    // value as text, dates made record text, placed.
    QString plainRecord(hl::Abstract &a)
    {
        QString buffer(L->RecordLength(hl::hlRecordTypeA), ' ');
        const bool remembered = a.AutoFormatValues();
        a.setAutoFormatValues(true);
        for (int i = 1; i <= L->FieldsCount(); ++i) {
            if (L->FieldAbsTable(i) < 1 || L->FieldStart(i) <= 0)
                continue;
            const QVariant v = a.Fields(L->FieldName(i).trimmed());
            if (v.isNull())
                continue;
            QString value = v.toString();
            if (L->FieldJustification(i) == "D" || L->FieldType(i) == "D")
                value = hl::ConvertNAACCRDate(value, QStringLiteral("F"));
            const int from = L->FieldStart(i) - 1;
            for (int k = 0; k < std::min<int>({L->FieldLength(i), int(value.size()), int(buffer.size()) - from}); ++k)
                buffer[from + k] = value[k];
        }
        a.setAutoFormatValues(remembered);
        return buffer;
    }
    // Abstracts 1..n in the three tables, each plain field holding one of
    // `texts` (dates: one of `dates`), cycled by abstract and field with
    // step `step`, so neighbouring fields hold different cases.
    void fillAbstracts(int n, int step, const QVariantList &texts, const QVariantList &dates)
    {
        for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
            registry.Execute(QString("WITH RECURSIVE k(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM k WHERE id < %1) "
                                     "INSERT INTO %2 (AbsRefID) SELECT id FROM k")
                                 .arg(n)
                                 .arg(table));
        const char *tables[] = {"", "Abstracts", "Abstracts_2", "Abstracts_3"};
        for (int i = 1; i <= L->FieldsCount(); ++i) {
            const int t = L->FieldAbsTable(i);
            if (t < 1 || t > 3 || L->FieldType(i) == "X")
                continue;
            const QVariantList &cases = L->FieldJustification(i) == "D" ? dates : texts;
            QString sql = QString("UPDATE %1 SET %2 = CASE (AbsRefID * %3 + %4) % %5")
                              .arg(tables[t], L->FieldName(i))
                              .arg(step)
                              .arg(i)
                              .arg(cases.size());
            for (int k = 0; k < cases.size(); ++k)
                sql += QString(" WHEN %1 THEN ?").arg(k);
            registry.Execute(sql + " END", cases);
        }
    }
};

TEST_F(RecordBuffer, EveryFieldStandsAtItsStartAndLength)
{
    const auto values = fullValues(3);
    storeAbstract(1, values);
    auto a = gateway.GetAbstract(1);
    const QString buffer = gateway.CreateFacilityNAACCRBuffer(*a);
    ASSERT_EQ(buffer.size(), 6694);
    QVector<bool> used(6695, false);
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        const QString stored = values[L->FieldName(i)].toString();
        const QString expected = L->FieldJustification(i) == "D" ? stored.mid(4, 2) + stored.mid(6, 2) + stored.left(4) : stored;
        EXPECT_EQ(at(buffer, i), expected) << L->FieldName(i).toStdString();
        for (int c = L->FieldStart(i); c < L->FieldStart(i) + L->FieldLength(i); ++c)
            used[c] = true;
    }
    for (int c = 1; c <= 6694; ++c) {
        if (!used[c]) {
            EXPECT_EQ(buffer[c - 1], QChar(' ')) << c;
        }
    }
    EXPECT_FALSE(a->AutoFormatValues());
}

TEST_F(RecordBuffer, UpdateAbstractReadsTheRecordBackIntoAnEqualAbstract)
{
    storeAbstract(1, fullValues(5));
    storeAbstract(2, {});
    auto first = gateway.GetAbstract(1);
    const QString buffer = gateway.CreateFacilityNAACCRBuffer(*first);
    gateway.UpdateAbstract(2, buffer);
    first = gateway.GetAbstract(1);
    auto second = gateway.GetAbstract(2);
    for (int i = 1; i <= L->FieldsCount(); ++i)
        EXPECT_EQ(second->FieldsByIndex(i), first->FieldsByIndex(i)) << L->FieldName(i).toStdString();
}

TEST_F(RecordBuffer, ValuesAreCutNotPaddedAndNullsStayBlank)
{
    const int city = indexOf(70), county = indexOf(90), dob = indexOf(240); // L 50, Y 3, date
    storeAbstract(1, {{L->FieldName(city), QString(60, 'C')}, {L->FieldName(county), "7"}});
    auto a = gateway.GetAbstract(1);
    a->setAutoFormatValues(true);
    const QString buffer = gateway.CreateFacilityNAACCRBuffer(*a);
    EXPECT_EQ(at(buffer, city), QString(50, 'C'));
    EXPECT_EQ(buffer[L->FieldStart(city) + 49 ], QChar(' ')); // the next field, blank
    EXPECT_EQ(at(buffer, county), "007"); // the selection pads, the buffer does not
    EXPECT_EQ(at(buffer, dob), "        ");
    EXPECT_TRUE(a->AutoFormatValues());

    auto atEnd = gateway.GetAbstract(999);
    try {
        gateway.CreateFacilityNAACCRBuffer(*atEnd);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1107));
        EXPECT_EQ(e.source(), "HLObjects.HLDatasets.CreateFacilityNAACCRBuffer");
    }
    EXPECT_FALSE(atEnd->AutoFormatValues());
}

TEST_F(RecordBuffer, RecordDatesAreStoredInTheStoredForm)
{
    struct {
        const char *digits;
        int locale;
        const char *stored;
    } cases[] = {{"01152004", 0, "20040115"}, {"01152004", 1, "20040115"}, {"00000000", 0, "00000000"},
                 {"99992004", 0, "20049999"}, {"        ", 0, "20000101"}, {"13452004", 0, "20000101"}};
    storeAbstract(1, {{"DxDate", "20000101"}});
    const int dx = indexOf(390);
    for (const auto &c : cases) {
        hl::settings().Locale = qint16(c.locale);
        registry.Execute("UPDATE Abstracts SET DxDate = '20000101'");
        QString buffer(6694, ' ');
        buffer.replace(L->FieldStart(dx) - 1, 8, c.digits);
        gateway.UpdateAbstract(1, buffer);
        EXPECT_EQ(column("Abstracts", "DxDate", 1), c.stored) << c.digits << " locale " << c.locale;
    }
}

TEST_F(RecordBuffer, UpdateAbstractStoresAllOrNothing)
{
    storeAbstract(1, {{"AccNumHosp", "OLD"}});
    QString buffer(6694, ' ');
    const int acc = indexOf(550), last = indexOf(2090);
    buffer.replace(L->FieldStart(acc) - 1, 3, "NEW");
    buffer.replace(L->FieldStart(last) - 1, 8, "01152004");
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_THROW(gateway.UpdateAbstract(1, buffer), HLError);
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "OLD");
    registry.Execute("DROP TRIGGER refuse");
    gateway.UpdateAbstract(1, buffer.left(L->FieldStart(acc) + 10)); // a short buffer
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "NEW");
    EXPECT_EQ(column("Abstracts_3", "DtCaseComp", 1), "");
}

// A save that fails part way (table 3 refuses after tables 1 and 2 were
// written) stores nothing of that record, also inside a caller's
// transaction, which then goes on to store the next record; a column the
// record does not hold keeps what another connection wrote.
TEST_F(RecordBuffer, AFailurePartWayThroughUpdateAbstractStoresNothingOfThatRecord)
{
    const int acc = indexOf(550), second = indexOf(2810), last = indexOf(2090);
    const QString t2 = L->FieldName(second), t3 = L->FieldName(last), twos(L->FieldLength(second), '2');
    storeAbstract(1, {{"AccNumHosp", "OLD1"}, {t2, "111"}, {t3, "20050101"}});
    storeAbstract(2, {{"AccNumHosp", "OLD2"}, {t2, "111"}, {t3, "20050101"}});
    db::Connection other = db::Connection::create();
    other.Open(registry.filePath());
    other.Execute("UPDATE Abstracts SET Status1 = 'theirs' WHERE AbsRefID IN (1, 2)");
    auto record = [&](const QString &accession) {
        QString buffer(6694, ' ');
        buffer.replace(L->FieldStart(acc) - 1, 4, accession);
        buffer.replace(L->FieldStart(second) - 1, twos.size(), twos);
        buffer.replace(L->FieldStart(last) - 1, 8, "01152004");
        return buffer;
    };
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_3 WHEN NEW.AbsRefID = 1 "
                     "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    {
        db::Transaction block(registry);
        EXPECT_THROW(gateway.UpdateAbstract(1, record("NEW1")), HLError);
        gateway.UpdateAbstract(2, record("NEW2"));
        block.commit();
    }
    EXPECT_EQ(registry.transactionLevel(), 0);
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 1), "OLD1");
    EXPECT_EQ(column("Abstracts_2", t2, 1), "111");
    EXPECT_EQ(column("Abstracts_3", t3, 1), "20050101");
    EXPECT_EQ(column("Abstracts", "AccNumHosp", 2), "NEW2");
    EXPECT_EQ(column("Abstracts_2", t2, 2), twos);
    EXPECT_EQ(column("Abstracts_3", t3, 2), "20040115");
    for (qint32 id : {1, 2})
        EXPECT_EQ(column("Abstracts", "Status1", id), "theirs") << id;
}

// A field's record text taken in one step is what its formatted value,
// made into record text, gives: over odd stored dates and padded codes, in
// both orders of the display form.
TEST_F(RecordBuffer, RecordTextIsTheFormattedValueMadeRecordText)
{
    const int dob = indexOf(240), county = indexOf(90), city = indexOf(70);
    const QStringList dates = {"20040115", "20040230", "20041301", "20040100", "00000000", "88888888", "99999999",
                               "09990101", "2004011",  "200401151", " 2004011", "0",       "00/00/0000", "00/00/00",
                               "88/88/8888", "abcdefgh", "",        "2004 115"};
    const QStringList counties = {"7", "", " 12 ", "1234"};
    for (int k = 0; k < dates.size(); ++k)
        storeAbstract(k + 1, {{L->FieldName(dob), dates[k]}, {L->FieldName(county), counties[k % counties.size()]}});
    storeAbstract(dates.size() + 1, {}); // every field Null
    for (int locale : {0, 1}) {
        hl::settings().Locale = qint16(locale);
        auto a = gateway.GetAbstract(0);
        a->setAutoFormatValues(true);
        for (; !a->EOF_(); a->MoveNext())
            for (int i : {dob, county, city}) {
                const bool date = L->FieldJustification(i) == "D";
                const QVariant v = a->FieldsByLayoutName(L->FieldName(i), i);
                QString expected = v.isNull() ? QString() : v.toString();
                if (date && !v.isNull())
                    expected = hl::ConvertNAACCRDate(expected, QStringLiteral("F"));
                const QString got = a->RecordTextByLayoutName(L->FieldName(i), i, date);
                EXPECT_EQ(got, expected) << L->FieldName(i).toStdString() << " locale " << locale << " row "
                                         << a->Fields("AbsRefID").toString().toStdString();
            }
    }
    hl::settings().Locale = 0;
}

// The record of every abstract of a walk in key order, read block by block,
// is byte for byte the record built the plain way (each field's formatted
// value as text, dates made record text, placed): over a table of odd
// stored values in every field of the three tables, across block edges, with
// text items, a value pending in the selection and a row added ahead of the
// walk, in both orders of the display form.
TEST_F(RecordBuffer, BlockWalkRecordsAreThePlainRecords)
{
    const QVariantList dates = {"20040115", "20040230", "20041301", "20040100", "00000000", "88888888", "99999999",
                                "09990101", "2004011",  "200401151", " 2004011", "0",       "00/00/0000", "88/88/8888",
                                "abcdefgh", "",         QVariant(),  "19991231", "2004 115"};
    const QVariantList texts = {QVariant(), "", "7", " 12 ", "\t3\u00a0", QString(60, 'C'), QString::fromUtf8("Ñandú 北京 🙂"),
                                "0123456789ABCDEFGHIJ", "  ", "a\"b\\c", "x\ny", "-1"};
    const int n = 1100; // more than two blocks of a walk
    fillAbstracts(n, 7, texts, dates);
    // A BLOB in the middle block: that block's rows are read the ordinary way.
    registry.Execute(QString("UPDATE Abstracts_2 SET %1 = ? WHERE AbsRefID BETWEEN 600 AND 610")
                         .arg(L->FieldName(indexOf(2810))), {QByteArray("BL")});
    for (int i = 1; i <= L->FieldsCount(); ++i) // text items of a few abstracts
        if (L->FieldType(i) == "X")
            for (qint32 id : {3, 500, 501}) {
                auto a = gateway.GetAbstract(id);
                a->setFields(L->FieldName(i), QString::fromUtf8("Texto %1 ñ").arg(i));
                a->Update();
            }
    const int city = indexOf(70), dob = indexOf(240);
    for (int locale : {0, 1}) {
        hl::settings().Locale = qint16(locale);
        auto a = gateway.GetAbstract(0);
        int seen = 0;
        for (; !a->EOF_(); a->MoveNext(), ++seen) {
            const qint32 id = a->Fields("AbsRefID").toInt();
            if (id == 700) // pending in the selection, not stored
                a->setFields(L->FieldName(city), " 4 Pending ");
            if (id == 900)
                storeAbstract(n + 1, {{L->FieldName(city), "Ahead"}, {L->FieldName(dob), "20040229"}});
            const QString record = gateway.CreateFacilityNAACCRBuffer(*a);
            ASSERT_EQ(record, plainRecord(*a)) << "abstract " << id << " locale " << locale;
            if (id == 700 || !(id % 97 == 0 || id % 500 <= 1 || id % 500 == 499 || id >= n))
                continue;
            auto alone = gateway.GetAbstract(id); // read by id, not in a block
            ASSERT_EQ(record, gateway.CreateFacilityNAACCRBuffer(*alone)) << "abstract " << id << " locale " << locale;
        }
        EXPECT_EQ(seen, n + 1);
        for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
            registry.Execute(QString("DELETE FROM %1 WHERE AbsRefID > ?").arg(table), {n});
    }
    hl::settings().Locale = 0;
}

// A selection whose copy of a field's type was changed reads that field as
// the changed type says (a text item here, which the abstract does not
// hold), so its records are not copied straight from the rows of the walk.
TEST_F(RecordBuffer, ASelectionWithAChangedFieldTypeTakesTheLongWay)
{
    const int city = indexOf(70);
    storeAbstract(1, {{L->FieldName(city), "Springfield"}});
    storeAbstract(2, {{L->FieldName(city), "Shelbyville"}});
    auto a = gateway.GetAbstract(0);
    const QString first = gateway.CreateFacilityNAACCRBuffer(*a);
    EXPECT_EQ(at(first, city), QString("Springfield").leftJustified(L->FieldLength(city)));
    a->MoveNext();
    a->setFieldType(city, "X");
    try {
        gateway.CreateFacilityNAACCRBuffer(*a);
        FAIL() << "the changed field was read from the row";
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1107));
    }
}

// Texts whose stored bytes a walk's packed rows hold otherwise than plain
// ASCII (characters SQLite reads back as others, a Nul, blanks of other
// kinds, characters of two to four bytes) and numbers padded or too long:
// every record of a walk across a block edge is the plain record and the
// record of the abstract opened by id.
TEST_F(RecordBuffer, WalkRecordsOfOddCharactersAreThePlainRecords)
{
    const QVariantList texts = {QString(QChar(0xd800)), QString("a") + QChar(0xdc00) + "b", QString(QChar(0xfffe)),
                                QString(QChar(0xffff)), QString("x") + QChar(0) + "y", QString::fromUtf8("\u00a07\u2028"),
                                "  42", "  -3 ", QString(40, '9'), QString::fromUtf8("é€𝄞"), "\x7f", "\x1f" "5", QVariant()};
    const QVariantList dates = {QString::fromUtf8("２００４０１１５"), QString::fromUtf8("20040115\u00a0"), "20040115",
                                QString(QChar(0xd800)) + "2004011", QVariant()};
    const int n = 520; // across the first block edge of a walk
    fillAbstracts(n, 5, texts, dates);
    auto a = gateway.GetAbstract(0);
    int seen = 0;
    for (; !a->EOF_(); a->MoveNext(), ++seen) {
        const qint32 id = a->Fields("AbsRefID").toInt();
        const QString record = gateway.CreateFacilityNAACCRBuffer(*a);
        ASSERT_EQ(record, plainRecord(*a)) << "abstract " << id;
        if (id % 13 == 0 || id >= 499) {
            auto alone = gateway.GetAbstract(id);
            ASSERT_EQ(record, gateway.CreateFacilityNAACCRBuffer(*alone)) << "abstract " << id;
        }
    }
    EXPECT_EQ(seen, n);
}

// The field texts of a row read in one pass (FieldTexts) are the texts
// FieldsByIndex reads field by field, formatted and not, and the columns
// outside the layout read by ColumnValue are what Fields reads: over odd stored
// values of every field of the three tables (dates of every broken form,
// padded and overlong codes, characters beyond ASCII, escapes, Nulls, a
// BLOB), text items, a value pending in the selection, across block edges,
// in both orders of the display form.
TEST_F(RecordBuffer, FieldTextsAreTheFieldByFieldTexts)
{
    const QVariantList dates = {"20040115", "20040230", "20041301", "00000000", "88888888", "99999999", "2004011",
                                " 2004011", "0", "00/00/0000", "abcdefgh", "", QVariant(), "2004 115",
                                QString::fromUtf8("２００４０１１５")};
    const QVariantList texts = {QVariant(), "", "7", " 12 ", "\t3\u00a0", QString(60, 'C'), QString::fromUtf8("Ñandú 北京"),
                                "  ", "a\"b\\c", "x\ny", "-1", 42, 2.5};
    const int n = 1050;
    fillAbstracts(n, 7, texts, dates);
    registry.Execute(QString("UPDATE Abstracts_2 SET %1 = ? WHERE AbsRefID BETWEEN 600 AND 603")
                         .arg(L->FieldName(indexOf(2810))), {QByteArray("BL")});
    for (int i = 1; i <= L->FieldsCount(); ++i)
        if (L->FieldType(i) == "X")
            for (qint32 id : {3, 501}) {
                auto a = gateway.GetAbstract(id);
                a->setFields(L->FieldName(i), QString::fromUtf8("Texto %1 ñ").arg(i));
                a->Update();
            }
    // Columns outside the layout, read by ColumnValue.
    const QVariantList flags = {-1, 0, 1, "-1", " -1", "X", 2.5, 7};
    const QStringList columns = {"Project1", "project7", "PROJECT20", "Completed", "DateOffLoaded", "NameX"};
    for (const QString &name : columns) {
        // A Null where the column takes one.
        const QVariantList values = flags + QVariantList{name.startsWith("Pro", Qt::CaseInsensitive) || name == "Completed" ? QVariant(-1) : QVariant()};
        QString sql = QString("UPDATE Abstracts SET %1 = CASE AbsRefID % %2").arg(name).arg(values.size());
        for (int k = 0; k < values.size(); ++k)
            sql += QString(" WHEN %1 THEN ?").arg(k);
        registry.Execute(sql + " END", values);
    }
    const int city = indexOf(70);
    struct Case {
        int locale;
        bool formatted;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{0, false}}) {
        hl::settings().Locale = qint16(c.locale);
        auto a = gateway.GetAbstract(0);
        a->setAutoFormatValues(c.formatted);
        int seen = 0;
        QVector<QString> texts;
        for (; !a->EOF_(); a->MoveNext(), ++seen) {
            const qint32 id = a->Fields("AbsRefID").toInt();
            if (id == 700) // pending in the selection, not stored
                a->setFields(L->FieldName(city), " 4 Pending ");
            for (const QString &name : columns) { // before FieldTexts, which may read the row the general way
                const QVariant packed = a->ColumnValue(name), general = a->Fields(name);
                ASSERT_EQ(packed, general) << name.toStdString() << " abstract " << id;
                ASSERT_EQ(packed.isNull(), general.isNull()) << name.toStdString() << " abstract " << id;
            }
            a->FieldTexts(texts);
            ASSERT_EQ(texts.size(), L->FieldsCount() + 1);
            for (int i = 1; i <= L->FieldsCount(); ++i) {
                const QVariant v = a->FieldsByIndex(i);
                const QString expected = v.isNull() ? QString() : v.toString();
                ASSERT_EQ(texts[i], expected) << L->FieldName(i).toStdString() << " abstract " << id << " locale "
                                              << c.locale << (c.formatted ? " formatted" : " as stored");
                ASSERT_EQ(texts[i].isNull(), expected.isNull()) << L->FieldName(i).toStdString() << " abstract " << id;
            }
        }
        EXPECT_EQ(seen, n);
    }
    hl::settings().Locale = 0;
}
