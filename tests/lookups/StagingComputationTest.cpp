// The staging computation: the data card's bytes, the dates that allow a
// computation, the interpretation of the error flags, the window's
// displays and message, and the derived fields it writes.
#include "StagingFixture.h"

#include "CollabStaging.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "StagingCard.h"
#include "frmCollabResult.h"

#include "ProgramState.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Finds the first recorded calculation and returns a reference into the recording, so a caller
// must copy the bytes before calls is cleared or grows.
const QByteArray &cardOf(const staging::RecordingCalls &calls)
{
    for (const auto &call : calls.calls)
        if (call.name == "CStage_VB_calculate")
            return call.text;
    // Static, so that a reference can still be returned when no calculation was recorded. The
    // caller then sees a size of 0.
    static const QByteArray none;
    return none;
}

} // namespace

using StagingComputation = StagingFixture;

TEST_F(StagingComputation, TheCardHoldsTheInputsAtTheirOffsetsCutOrBlankFilledAndZeroesElsewhere)
{
    breastCase();
    setField("PSite", "C50912");          // six characters: the first five go
    setField("HistTypeICDO3", "850");     // three: one blank follows
    // In a single-byte code page this character is the one byte E9. In UTF-8 it would take two,
    // and every input after it would move by one.
    setField("Grade", QString(QChar(0xE9))); // single-byte code page
    setField("CSSSF6", " 1");             // taken unchanged, not trimmed
    setField("AgeDx", "");
    // Set before the computation, because the result window opens and is answered inside the call.
    answerResult(false);
    EXPECT_EQ(ComputeCollaborativeStage(), "");
    const QByteArray card = cardOf(calls);
    // The size is settled first, since the checks below cut the card at fixed offsets.
    ASSERT_EQ(card.size(), 2204);
    // The first ten bytes are 850 with its blank, C5091, and a 3 that belongs to the next input,
    // not to the site. After the grade byte the empty age takes three blanks, not zero bytes. The
    // last three bytes are CSSSF6 with its leading blank kept and one blank added behind. Together
    // the inputs take 49 bytes.
    const QByteArray inputs = QByteArray("850 C50913") + char(0xE9) + "   " + "015" + "10 " + "3" + "00" + "3" + "00"
                              + "12" + "00" + "0" + "010" + "010" + "000" + "000" + "000" + " 1 ";
    EXPECT_EQ(card.left(49), inputs);
    // The remaining 2204 - 49 = 2155 bytes must be zero.
    EXPECT_EQ(card.mid(49), QByteArray(2204 - 49, '\0')) << "every output member starts as zero bytes";
}

TEST_F(StagingComputation, OnlyADiagnosisFrom2004OnComputes)
{
    // The first two dates are the last day that does not compute and the first that does. The
    // others that stop are an empty date, a day that is not in the calendar, and all nines.
    const struct {
        const char *date;
        bool computes;
    } cases[] = {{"12/31/2003", false}, {"01/01/2004", true}, {"", false}, {"02/30/2005", false},
                 {"99/99/9999", false}, {"06/15/2008", true}};
    for (const auto &c : cases) {
        // The recording and resultShown are cleared for each case, so that the count of 1 or 0
        // belongs to this date alone.
        calls.calls.clear();
        breastCase(c.date);
        resultShown = false;
        answerResult(false);
        ComputeCollaborativeStage();
        EXPECT_EQ(callsOfName(calls, "CStage_VB_calculate"), c.computes ? 1 : 0) << c.date;
        EXPECT_EQ(resultShown, c.computes) << c.date;
        watch.reset();
    }
}

// The preference adds up groups: 4 is AJCC, 2 is SEER 2000 and 1 is SEER 1977, so 7 asks for all
// three and 5 for the first and the last. A flag is put into words only when its group is chosen:
// 0x0090 gives four lines under 7 and none under 3.
TEST_F(StagingComputation, ErrorFlagsAreInterpretedForTheChosenGroups)
{
    const QString crlf = "\r\n";
    const struct {
        int32_t flags;
        int pref;
        // The lines run from the general to the particular. 0x0E0C has five bits set and gives
        // nine lines: five that name a failed lookup and four headings above them, each heading
        // appearing once however many bits fall under it.
        QStringList lines;
    } cases[] = {
        {0, 7, {}},
        {1, 7, {}},
        {int32_t(0x80000000), 7, {}},
        {0x10000, 7, {}},
        {0x0002, 4, {"The TNM or Stage Group calculation failed.", "The lookup of T, N, or M for AJCC failed.", "T lookup failed."}},
        {0x0090, 7, {"The TNM or Stage Group calculation failed.", "AJCC Stage Group lookup failed.", "An Eval lookup failed.",
                     "T eval lookup failed."}},
        {0x0090, 3, {}},
        {0x0300, 1, {"Something in the SEER Summary Stage 77 calculation failed.",
                     "One or more lookups of TNM for SEER 77 failed.", "Extension lookup for SEER 77 failed.",
                     "Lymph nodes lookup for SEER 77 failed."}},
        {0x0800, 2, {}},
        {int32_t(0xC000), 2, {"Something in the SEER Summary Stage 2000 calculation failed.",
                              "One or more lookups of TNM for SEER 2000 failed.", "Mets at DX lookup for SEER 2000 failed.",
                              "SEER Summary Stage 2000 lookup failed."}},
        {0x0E0C, 5, {"The TNM or Stage Group calculation failed.", "The lookup of T, N, or M for AJCC failed.",
                     "N lookup failed.", "M lookup failed.", "Something in the SEER Summary Stage 77 calculation failed.",
                     "One or more lookups of TNM for SEER 77 failed.", "Lymph nodes lookup for SEER 77 failed.",
                     "Mets at DX lookup for SEER 77 failed.", "SEER Summary Stage 77 lookup failed."}},
    };
    for (const auto &c : cases) {
        CSCalculationPref = c.pref;
        // Every line ends in CR LF, the last one too. Without lines the text is empty and not a
        // single line end, so the join is skipped.
        const QString expected = c.lines.isEmpty() ? QString() : c.lines.join(crlf) + crlf;
        EXPECT_EQ(CsReturnCodeText(c.flags), expected) << std::hex << c.flags << " pref " << c.pref;
    }
}

// (flags, preference) -> the fields OK writes.
TEST_F(StagingComputation, OkWritesTheDerivedFieldsTheConfigurationAsksFor)
{
    // The expected values below stand in this order.
    const QStringList names = {"DerivedTNMFlag", "DerivedSS77Flag", "DerivedSS2000Flag", "DerivedT",
                               "DerivedTDescrip", "DerivedN",       "DerivedNDescrip",   "DerivedM",
                               "DerivedMDescrip", "DerivedStageGroup", "DerivedSS1977",  "DerivedSS2000"};
    // A blank and an empty flag differ. A group that was not asked for gets a blank flag and empty
    // values, so preference 4 gives "1", " ", " ". An interpreted error empties all twelve fields,
    // the flags included. Flags of 1 count as no error.
    const struct {
        int32_t flags;
        int pref;
        QStringList values;
    } cases[] = {
        {0, 4, {"1", " ", " ", "12", "c", "00", "p", "00", "m", "10", "", ""}},
        {0, 3, {" ", "1", "1", "", "", "", "", "", "", "", "1", "2"}},
        {1, 7, {"1", "1", "1", "12", "c", "00", "p", "00", "m", "10", "1", "2"}},
        {0x0002, 4, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        {0x0100, 7, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        // Flags the preference does not interpret are no error.
        {0x0100, 4, {"1", " ", " ", "12", "c", "00", "p", "00", "m", "10", "", ""}},
    };
    for (const auto &c : cases) {
        breastCase();
        // Filled with a value no case expects, so that a field the program fails to write shows up
        // as "x" instead of passing as empty.
        for (const QString &name : names)
            setField(name, "x");
        CSCalculationPref = c.pref;
        calls.cardAnswer = answerCard(c.flags);
        answerResult(true);
        ComputeCollaborativeStage();
        QStringList written;
        for (const QString &name : names)
            written << field(name);
        EXPECT_EQ(written, c.values) << std::hex << c.flags << " pref " << c.pref;
        // Holds for each case, so the version is written even when the derived fields are emptied.
        EXPECT_EQ(field("CSVerLatest"), "020550");
        watch.reset();
    }
}

// Two runs without a reset of the window between them: the first ends in an interpreted error, the
// second does not. The error mark must be set anew by each run, or the second would empty the
// fields it should fill.
TEST_F(StagingComputation, AnErrorThatFollowsAnErrorFreeRunIsNotCarriedOver)
{
    breastCase();
    CSCalculationPref = 7;
    calls.cardAnswer = answerCard(0x0002);
    answerResult(true);
    ComputeCollaborativeStage();
    EXPECT_TRUE(CollabResult().m_blnError);
    EXPECT_EQ(field("DerivedT"), "");

    // Flags of 2 or more that give no interpretation: this run has no error.
    CSCalculationPref = 4;
    calls.cardAnswer = answerCard(0x0100);
    answerResult(true);
    ComputeCollaborativeStage();
    EXPECT_FALSE(CollabResult().m_blnError);
    EXPECT_EQ(field("DerivedT"), "12");
    EXPECT_EQ(field("DerivedTNMFlag"), "1");
}

TEST_F(StagingComputation, AnInterpretedErrorEmptiesTheFieldsAtOnceWithTheVersion)
{
    // Old derived values and an old latest version are put in first, so that both the emptying and
    // the replacing can be seen. The first version is left empty and must therefore be filled.
    breastCase();
    setField("DerivedT", "12");
    setField("DerivedSS2000Flag", "1");
    setField("CSVer1st", "");
    setField("CSVerLatest", "010100");
    // The text has a bare line feed, which the window shows as CR LF.
    calls.cardAnswer = answerCard(0x0002, "T is unknown\nsee table 2");
    answerResult(false); // the close box writes nothing more
    ComputeCollaborativeStage();
    EXPECT_EQ(field("DerivedT"), "");
    EXPECT_EQ(field("DerivedSS2000Flag"), "");
    EXPECT_EQ(field("CSVerLatest"), "020550") << "the version is read before the immediate write";
    EXPECT_EQ(field("CSVer1st"), "020550");
    // The library's message does not end in a line break here and none is added, so the heading of
    // the interpretation follows directly on "table 2".
    EXPECT_EQ(shownMessage, "T is unknown\r\nsee table 2----- Return Code Interpretation -------\r\n"
                            "The TNM or Stage Group calculation failed.\r\nThe lookup of T, N, or M for AJCC failed.\r\n"
                            "T lookup failed.\r\n");
}

TEST_F(StagingComputation, TheWindowShowsTheChosenDisplaysAndTheNoteOnPartialPreferences)
{
    breastCase();
    CSCalculationPref = 7;
    calls.cardAnswer = answerCard(0, "Case staged\n");
    answerResult(false);
    ComputeCollaborativeStage();
    // The four parts are joined by four blanks each. The M part shows no letter before it, unlike
    // T and N.
    EXPECT_EQ(shownAjcc, "cT1c    pN0    M0    Stage I");
    EXPECT_EQ(shownSS77, "L");
    EXPECT_EQ(shownSS2000, "RE");
    EXPECT_EQ(shownVersion, "020550");
    EXPECT_EQ(shownMessage, "Case staged\r\n") << "all groups chosen: no note";

    // The card answer is still the one of the first run, so what disappears now is left out
    // because of the preference. Both the shown texts and the window's own values m_t and m_ss2000
    // must be empty.
    CSCalculationPref = 1;
    answerResult(false);
    ComputeCollaborativeStage();
    EXPECT_EQ(shownAjcc, "");
    EXPECT_EQ(shownSS2000, "");
    EXPECT_EQ(shownSS77, "L");
    EXPECT_EQ(CollabResult().m_t, "");
    EXPECT_EQ(CollabResult().m_ss2000, "");
    EXPECT_TRUE(shownMessage.startsWith("Case staged\r\n\r\n(Some of the above error messages may not apply"));

    // No message, no note; no displays written: twelve blanks and "Stage ".
    CSCalculationPref = 4;
    calls.cardAnswer = QByteArray();
    answerResult(false);
    ComputeCollaborativeStage();
    // Preference 4 is a partial choice too, but the note is only added to a message that has text.
    EXPECT_EQ(shownMessage, "");
    // The three separators of four blanks remain when the parts between them are empty, which
    // makes the twelve.
    EXPECT_EQ(shownAjcc, QString(12, ' ') + "Stage ");
}

TEST_F(StagingComputation, TheWriteKeepsAFirstVersionShowsVisibleRowsAndMarksTheAbstractModified)
{
    breastCase();
    setField("CSVer1st", "010100");
    // Giving DerivedT a row number is what makes it visible on the grid. The expected cell
    // "7,1:12" reads as row 7, column 1, value 12.
    const int onGrid = CurrentLayout->IndexByFieldName("DerivedT");
    CurrentLayout->setFieldRow(onGrid, 7);
    calls.cardAnswer = answerCard(0);
    answerResult(true);
    ComputeCollaborativeStage();
    // CSVer1st is written only when it is empty, whereas CSVerLatest is replaced on each write.
    EXPECT_EQ(field("CSVer1st"), "010100");
    EXPECT_EQ(field("CSVerLatest"), "020550");
    EXPECT_EQ(grid.cells, QStringList{"7,1:12"}) << "only the field with a grid row shows on the grid";
    EXPECT_TRUE(AbstractChanged);

    // The same values again: still marked modified.
    AbstractChanged = false;
    answerResult(true);
    ComputeCollaborativeStage();
    EXPECT_TRUE(AbstractChanged);
}

TEST_F(StagingComputation, AMissingLibraryIsReportedAndTheAbstractStaysAsItWas)
{
    // The folder is declared before the library bound to it, so it is removed only after the
    // library object is gone. An empty folder guarantees that there is no library file to load.
    QTemporaryDir empty;
    staging::BoundLibrary missing(empty.path());
    // Installed by address, so the local object must live as long as staging calls are made
    // through it.
    staging::InstallStagingCalls(&missing);
    breastCase();
    setField("DerivedT", "12");
    setField("CSVerLatest", "010100");
    ComputeCollaborativeStage();
    // An assertion, because first() must not be called on an empty list.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().text.startsWith(TextByNumber(2232)));
    EXPECT_TRUE(messages.shown().first().text.contains("csdllvb"));
    // The old values must survive: a computation that could not start is not treated as an error
    // result, which would have emptied them.
    EXPECT_EQ(field("DerivedT"), "12");
    EXPECT_EQ(field("CSVerLatest"), "010100");
    EXPECT_FALSE(AbstractChanged);
}

TEST_F(StagingComputation, ItemTestsAndDisplayTexts)
{
    for (int item : {670, 1290})
        EXPECT_TRUE(IsSurgeryCodeItem(item)) << item;
    EXPECT_FALSE(IsSurgeryCodeItem(1200));
    // The twelve items 2940, 2950 and so on to 3050, as many as there are derived fields. An item
    // is never both input and derived.
    for (int item = 2940; item <= 3050; item += 10)
        EXPECT_TRUE(IsCsDerivedItem(item) && !IsCsInputItem(item)) << item;
    for (int item : {390, 400, 522, 820, 830, 2800, 2870, 2930})
        EXPECT_TRUE(IsCsInputItem(item) && !IsCsDerivedItem(item)) << item;
    // Near misses: 2935 and 2936 lie between the last input item and the first derived one, and
    // 3060 is one step past the end.
    for (int item : {2935, 2936, 3060, 523, 440})
        EXPECT_FALSE(IsCsInputItem(item) || IsCsDerivedItem(item)) << item;

    calls.texts["CStage_VB_get_display_code"] = "T1c";
    QString code = "12";
    EXPECT_EQ(CsDisplayText(2990, code), "T1c");
    // The item decides the numbers passed to the library: 2990 asks with 9 and 25, while 2800 asks
    // with 0 first.
    EXPECT_EQ(calls.calls.last().numbers, (QList<int32_t>{9, 25}));
    EXPECT_EQ(calls.calls.last().text, "12");
    CsDisplayText(2800, code);
    EXPECT_EQ(calls.calls.last().numbers.first(), 0);
    // Only the low 16 bits of the result count. 0x10000 has none of them set and is a success,
    // while -1 has all of them set and is a failure.
    calls.results["CStage_VB_get_display_code"] = 0x10000; // 0 as a 16-bit result
    EXPECT_EQ(CsDisplayText(2940, code), "T1c");
    calls.results["CStage_VB_get_display_code"] = -1;
    EXPECT_EQ(CsDisplayText(2940, code), "") << "a failure gives nothing even with the buffer written";
}

TEST_F(StagingComputation, TheSavePromptRecomputesOnlyAfterAStagingValueChanged)
{
    breastCase();
    // The fields are the same in both halves of the test, so CSInputChanged alone decides whether
    // a computation runs.
    RoomLookups().RecomputeStagingForSave();
    EXPECT_EQ(callsOfName(calls, "CStage_VB_calculate"), 0);
    EXPECT_TRUE(bridge.loads.isEmpty());

    CSInputChanged = true;
    calls.cardAnswer = answerCard(0);
    answerResult(true);
    RoomLookups().RecomputeStagingForSave();
    EXPECT_EQ(callsOfName(calls, "CStage_VB_calculate"), 1);
    // Cleared by the run, so a second save prompt would not compute again unless another value
    // changes.
    EXPECT_FALSE(CSInputChanged);
    EXPECT_EQ(bridge.loads, QList<int>{-1});
    EXPECT_EQ(field("DerivedT"), "12");
}

TEST_F(StagingComputation, AFieldMissingFromTheLayoutIsReportedBeforeAnythingChanges)
{
    // Kept so that the layout can be put back at the end.
    const auto shipped = CurrentLayout;
    ControlConnection.Execute("UPDATE NAACCRLayout11 SET FieldName = 'DerivedSs2000Flg' WHERE NAACCR_Item_No = 3050");
    // Read while the name is altered, after which the table is restored at once. From here on only
    // the layout in memory lacks the field.
    CurrentLayout = DataGateway->GetNAACCRLayout(-1, QStringLiteral("Description"));
    ControlConnection.Execute("UPDATE NAACCRLayout11 SET FieldName = 'DerivedSS2000Flag' WHERE NAACCR_Item_No = 3050");
    breastCase();
    setField("DerivedT", "12");
    ComputeCollaborativeStage();
    // The results are taken while the altered layout is in force and compared after it has been
    // put back. value(0) gives an empty entry when no message was shown, so the comparison fails
    // instead of reading past the end of the list.
    const QString reported = messages.shown().value(0).text;
    const int calculated = callsOfName(calls, "CStage_VB_calculate");
    const QString derivedT = field("DerivedT");
    CurrentLayout = shipped;
    DataGateway->SetNAACCRLayout(CurrentLayout);
    EXPECT_EQ(reported, TextByNumber(2230).arg("DerivedSS2000Flag"));
    // The names are checked before the library is called, so neither a calculation nor a
    // half-written set of fields can result.
    EXPECT_EQ(calculated, 0);
    EXPECT_EQ(derivedT, "12");
    EXPECT_FALSE(AbstractChanged);
}
