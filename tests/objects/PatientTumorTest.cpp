// The patient and tumour selections over Patients/Patients_2 and
// MedicalSum/MedicalSum_2, and the consolidated record built from them.

#include "AbstractFixture.h"
#include "HLError.h"

using hl::HLError;

// Gives the tests two patients, 12 and 13, and three tumours: 100 and 101 belong to patient 12,
// 102 to patient 13. Each has a row in its main table and one in the split table under the same
// key.
class PatientsAndTumours : public AbstractFixture
{
protected:
    void SetUp() override
    {
        AbstractFixture::SetUp();
        lastContact = L->FieldName(L->IndexByNAACCRItemNo(1750)); // patient table 2
        rxSurgery = L->FieldName(L->IndexByNAACCRItemNo(1290));   // tumour table 2
        registry.Execute("INSERT INTO Patients (PatientID, LastName, BirthDate) VALUES (12, 'DOE', '19500101'), "
                         "(13, 'ROE', '19600101')");
        registry.Execute("INSERT INTO Patients_2 (PatientID, " + lastContact + ") VALUES (12, '20050101'), (13, '20060101')");
        // Sequence numbers run against the ids for patient 12: tumour 101 has 01 and tumour 100
        // has 02, so order by id and order by sequence give different results.
        registry.Execute("INSERT INTO MedicalSum (MedRefID, PatientID, SeqNumCentr, PSite, DxDate) VALUES "
                         "(100, 12, '02', 'C501', '20040101'), (101, 12, '01', 'C180', '20030101'), (102, 13, '00', 'C619', '20020101')");
        registry.Execute("INSERT INTO MedicalSum_2 (MedRefID, " + rxSurgery + ") VALUES (100, '41'), (101, '30'), (102, '50')");
    }
    QString lastContact, rxSurgery;
};

TEST_F(PatientsAndTumours, APatientsSplitRowIsFetchedByItsKey)
{
    auto p = gateway.GetPatient(12);
    EXPECT_EQ(p->Fields("LastName").toString(), "DOE");
    EXPECT_EQ(p->Fields(lastContact).toString(), "20050101");
    EXPECT_EQ(p->Recordset(2).Source(), "SELECT * FROM Patients_2 WHERE PatientID = 12");
    try {
        // A patient has two tables, so number 3 is refused with an error.
        p->Recordset(3);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1206));
        EXPECT_EQ(e.source(), "HLData.Patient.Recordset");
    }
    // With -1 for the id the condition selects the patient; roe finds ROE, so the comparison
    // ignores case.
    auto byCondition = gateway.GetPatient(-1, "LastName = ?", {"roe"});
    EXPECT_EQ(byCondition->Fields(lastContact).toString(), "20060101");
}

TEST_F(PatientsAndTumours, TheTumoursOfAPatientComeInSequenceOrder)
{
    auto t = gateway.GetTumor(-1, 12);
    EXPECT_EQ(t->Recordset(1).CursorLocation(), 2); // a "Jet" connection string
    EXPECT_EQ(t->Fields("MedRefID").toInt(), 101);
    EXPECT_EQ(t->Fields(rxSurgery).toString(), "30");
    t->MoveNext();
    EXPECT_EQ(t->Fields("MedRefID").toInt(), 100);
    // The split value follows the move, from 30 for tumour 101 to 41 for tumour 100, so both
    // tables stay on one tumour.
    EXPECT_EQ(t->Fields(rxSurgery).toString(), "41");
    EXPECT_EQ(gateway.GetTumor(102)->Fields("PSite").toString(), "C619");
}

TEST_F(PatientsAndTumours, SeekMovesEveryTableOfAWholeTableSelection)
{
    // With no arguments the selection covers the whole tables. The index is set before the seek,
    // which must leave both recordsets on patient 13, or fields of two patients would mix.
    auto p = gateway.GetPatient();
    p->setIndex("PrimaryKey");
    p->SeekRecord(13);
    EXPECT_EQ(p->Recordset(1).value("PatientID").toInt(), 13);
    EXPECT_EQ(p->Recordset(2).value("PatientID").toInt(), 13);
    EXPECT_EQ(p->Fields(lastContact).toString(), "20060101");
}

TEST_F(PatientsAndTumours, AddingATumourOpensItsClosedSplitTable)
{
    auto t = gateway.GetTumor(102);
    // The split table starts closed; AddNew has to open it, or the value set for rxSurgery would
    // have no row to go to.
    EXPECT_EQ(t->Recordset(2).State(), 0);
    t->AddNew(103);
    t->setFields(rxSurgery, "22");
    t->Update();
    EXPECT_EQ(registry.scalar("SELECT " + rxSurgery + " FROM MedicalSum_2 WHERE MedRefID = 103").toString(), "22");

    auto p = gateway.GetPatient(12);
    EXPECT_THROW(p->AddNew(14), db::DbError); // the patient's split table is not opened for it
}

TEST_F(PatientsAndTumours, OwnErrorNumbersAndSources)
{
    auto t = gateway.GetTumor(102);
    // C999 differs from the stored C619, which gives Update a change to write and so sets off the
    // trigger.
    t->setFields("PSite", "C999");
    registry.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON MedicalSum BEGIN SELECT RAISE(ABORT, 'injected'); END");
    try {
        t->Update();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1502));
        EXPECT_EQ(e.source(), "HLData.Tumor.Update");
    }
    t->CloseRecordset();
    try {
        t->Recordsets();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1505));
        EXPECT_EQ(e.description(), "Tumor recordsets have not been opened yet");
    }
    auto p = gateway.GetPatient(12);
    try {
        p->Fields("NoSuchColumn");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1231));
        // The source names FieldsByName although the caller used Fields.
        EXPECT_EQ(e.source(), "HLObjects.Patient.FieldsByName");
    }
    try {
        // A bad condition fails in GetPatient itself, before a selection is returned.
        gateway.GetPatient(-1, "NoSuchColumn = 1");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1101));
    }
}

TEST_F(PatientsAndTumours, TheConsolidatedRecordTakesEachItemFromItsSelection)
{
    auto p = gateway.GetPatient(12);
    auto t = gateway.GetTumor(100);
    const QString buffer = gateway.CreateConsolidatedNAACCRBuffer(*p, *t);
    auto at = [&](int item) {
        const int i = L->IndexByNAACCRItemNo(item);
        return buffer.mid(L->FieldStart(i) - 1, L->FieldLength(i));
    };
    ASSERT_EQ(buffer.size(), 6694);
    EXPECT_EQ(at(2230).trimmed(), "DOE");
    // The stored 20050101 is copied as it stands; in month, day, year order it would read
    // 01012005.
    EXPECT_EQ(at(1750), "20050101"); // dates are recognised by type only
    EXPECT_EQ(at(400), "C501");
    EXPECT_EQ(at(1290), "41");
    EXPECT_EQ(at(550).trimmed(), ""); // abstract-only items stay blank
    EXPECT_FALSE(p->AutoFormatValues());
}

TEST_F(PatientsAndTumours, APatientsTaggedTextListsOnlyPatientFields)
{
    auto p = gateway.GetPatient(12);
    const QString xml = p->GetXML().toString();
    EXPECT_TRUE(xml.contains("Name = \"LastName\""));
    EXPECT_FALSE(xml.contains("Name = \"PSite\""));
    // Making the text leaves the selection past its last row.
    EXPECT_TRUE(p->EOF_());
}
