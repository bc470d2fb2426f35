// Edits run on the open abstract: the record edits with the critical
// fields and the completion option they decide, the messages and the
// fields they name, the single-field runs of an accepted value, and the
// engine's copy of the abstract.
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QDate>
#include <QStringEncoder>

namespace {

struct RecordCase {
    const char *name;
    QMap<int, QString> changes;
    bool project;
    QList<int> critical;
    bool completeBefore;
    QStringList messages; // edit names, in order
    bool completeAfter;
    int summary; // text number of the summary box, 0 none
};

} // namespace

TEST_F(BridgeFixture, RecordEditsListTheFaultsAndDecideCompletion)
{
    const QString missing = TextByNumber(949) + "REGISTRY"; // project 1, as a new data folder has it
    const QList<RecordCase> cases = {
        {"valid", {}, true, {400}, false, {}, true, 1649},
        {"bad sex", {{220, "7"}}, true, {400}, true, {"Sex (NAACCR)"}, false, 1648},
        {"laterality", {{410, "x"}}, true, {}, false, {"Laterality (NAACCR)", "Primary Site, Laterality (NAACCR)"}, false, 1648},
        {"critical missing", {}, true, {20}, true, {missing}, false, 1643},
        {"critical missing, not complete", {}, true, {20}, false, {missing}, false, 1646},
        {"errors and critical", {{220, "7"}}, true, {20}, true, {missing, "Sex (NAACCR)"}, false, 1645},
        {"no project", {}, false, {}, true, {TextByNumber(1680)}, false, 0},
    };
    startEngine();
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        putAbstract(c.changes);
        if (c.project)
            assignProject(c.critical);
        else
            ProjectFlags.fill(0);
        screen.choice = {};
        screen.choice.complete = c.completeBefore;
        screen.choice.notComplete = !c.completeBefore;
        subsystems::validation().LoadAbstractIntoEngine(-1);
        const int count = subsystems::validation().RunRecordEdits(true);

        EXPECT_EQ(c.messages, messageEditNames());
        EXPECT_EQ(c.completeAfter, screen.choice.complete);
        EXPECT_EQ(!c.completeAfter, screen.choice.notComplete);
        const int engineMessages = c.messages.size() - (c.critical.contains(20) || !c.project ? 1 : 0);
        EXPECT_EQ(engineMessages, count);
        EXPECT_EQ(engineMessages, EditErrorCount);
        if (c.summary == 0) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(1, messages.shown().size());
            EXPECT_EQ(TextByNumber(c.summary), messages.shown()[0].text);
            EXPECT_EQ(TextByNumber(1644) + " for NAACCR 11 Edits", messages.shown()[0].title);
        }
        EXPECT_EQ(1, screen.editsTab);
        const QString completed = CurrentLayout->fieldvalue(IdxDateCaseCompleted);
        EXPECT_EQ(c.completeAfter ? FormatDisplayDate(QDate::currentDate()) : QString(), completed);
    }
}

TEST_F(BridgeFixture, AMessageNamesItsFieldsWithTheirValuesAndGridPlaces)
{
    startEngine();
    const int birth = indexOf(240), diagnosis = indexOf(390), sex = indexOf(220);
    CurrentLayout->setFieldRow(birth, 4);
    CurrentLayout->setFieldRow(sex, 2);
    putAbstract({{240, "07/01/2006"}, {220, "7"}});
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    subsystems::validation().RunRecordEdits(false);

    QMap<QString, EditMessage> byName;
    for (int i = 1; i < EditMessages.size(); ++i)
        byName.insert(EditMessages[i].EditName, EditMessages[i]);
    ASSERT_TRUE(byName.contains("Sex (NAACCR)"));
    const EditMessage sexMessage = byName["Sex (NAACCR)"];
    EXPECT_EQ(TextByNumber(1675), sexMessage.MsgKind);
    EXPECT_EQ(1, sexMessage.FieldCount);
    EXPECT_EQ(QString::number(sexMessage.FieldCount), QString::number(sexMessage.FieldList.count("\r\n")));
    EXPECT_EQ(QString::number(sex) + QChar(0) + "Sex = 7\r\n", sexMessage.FieldList);

    ASSERT_TRUE(byName.contains("Date of Birth, Date of Diagnosis (NAACCR)"));
    const QString lines = byName["Date of Birth, Date of Diagnosis (NAACCR)"].FieldList;
    // The date in the display form; a field not on the grid has the index -1.
    EXPECT_TRUE(lines.contains(QString::number(birth) + QChar(0) + "BirthDate = 07/01/2006\r\n"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("-1") + QChar(0) + "DxDate = 06/20/2006\r\n"));
    EXPECT_EQ(-1, CurrentLayout->FieldRow(diagnosis));
}

// The acceptance path: the value under test is run with the field's edits;
// a refused value is put back into the engine's copy.
TEST_F(BridgeFixture, AcceptingAValueRunsItsFieldsEdits)
{
    startEngine();
    putAbstract();
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    CurFieldIndex = indexOf(220);

    EXPECT_TRUE(subsystems::validation().RunFieldEdits("7", 0));
    EXPECT_EQ(QStringList{"Sex (NAACCR)"}, messageEditNames());
    EXPECT_EQ("7", recordColumns(CurFieldIndex).toStdString());
    EXPECT_EQ(0, CurResultType);
    subsystems::validation().UpdateEngineField(CurFieldIndex, "2", 0); // refused: the old value back
    EXPECT_EQ("2", recordColumns(CurFieldIndex).toStdString());

    EXPECT_FALSE(subsystems::validation().RunFieldEdits("1", 0));
    EXPECT_TRUE(messageEditNames().isEmpty());

    // The multi-field run of the same value takes the edits of several fields.
    CurFieldIndex = indexOf(400);
    EXPECT_FALSE(subsystems::validation().RunFieldEdits("C530", 0));
    EXPECT_TRUE(subsystems::validation().RunFieldEdits("C530", 4));
    EXPECT_TRUE(messageEditNames().contains("Primary Site, Sex (NAACCR)")) << messageEditNames().join(",").toStdString();
    // The refused value and the multi-field run of an accepted one each
    // showed their first message in a box titled with the field.
    QStringList titles;
    for (const auto &box : messages.shown())
        titles << box.title;
    EXPECT_EQ(QStringList({TextByNumber(1657) + " " + CurrentLayout->FieldDescription(indexOf(220)),
                           TextByNumber(1658) + " " + CurrentLayout->FieldDescription(indexOf(400))}),
              titles);
}

TEST_F(BridgeFixture, DatesReachTheEngineInItsFormWhateverTheLanguage)
{
    startEngine();
    LanguageID = 1034;
    const int diagnosis = indexOf(390);
    putAbstract({{390, "31/12/2003"}, {240, "99/99/9999"}, {1750, "31/02/2004"}});
    subsystems::validation().LoadAbstractIntoEngine(0);
    EXPECT_EQ("20031231", recordColumns(diagnosis).toStdString());
    EXPECT_EQ("99999999", recordColumns(indexOf(240)).toStdString());
    EXPECT_EQ("        ", recordColumns(indexOf(1750)).toStdString()); // not a date: blank

    CurFieldIndex = diagnosis;
    subsystems::validation().RunFieldEdits("01/02/2004", 0);
    EXPECT_EQ("20040201", recordColumns(diagnosis).toStdString());
}

TEST_F(BridgeFixture, TheEngineCopyFollowsTheLayoutAndItsLimits)
{
    startEngine();
    putAbstract();
    const int remarks = indexOf(2680);
    const int lastName = indexOf(2230);
    CurrentLayout->setFieldvalue(remarks, QString(500, 'r'));
    subsystems::validation().LoadAbstractIntoEngine(-1);
    EXPECT_EQ(QStringList({TextByNumber(1639), TextByNumber(360)}), status.statuses);
    EXPECT_EQ(QString(10, 'r') + QString(CurrentLayout->FieldLength(remarks) - 10, ' '), recordColumns(remarks));
    EXPECT_EQ("DOE", recordColumns(lastName).trimmed().toStdString());

    // A text item edited: as much as the working text and the field allow.
    subsystems::validation().UpdateEngineField(remarks, QString(500, 's'), 0);
    EXPECT_EQ(QString(qMin(100, CurrentLayout->FieldLength(remarks)), 's'), recordColumns(remarks).trimmed());
    // An accented value reaches the record in the same bytes by either path.
    CurrentLayout->setFieldvalue(lastName, QStringLiteral("PE\u00d1A"));
    subsystems::validation().LoadAbstractIntoEngine(0);
    const QString copied = recordColumns(lastName);
    subsystems::validation().UpdateEngineField(lastName, QStringLiteral("DOE"), 0);
    subsystems::validation().UpdateEngineField(lastName, QStringLiteral("PE\u00d1A"), 0);
    EXPECT_EQ(copied, recordColumns(lastName));
    EXPECT_NE(copied.trimmed(), QStringLiteral("PE\u00d1A")) << "the engine's code page, not Latin-1";
    // Emptying a field blanks its columns.
    CurrentLayout->setFieldvalue(lastName, QString());
    subsystems::validation().LoadAbstractIntoEngine(0);
    EXPECT_TRUE(recordColumns(lastName).trimmed().isEmpty());
}

// With SuppressInit the edits of the fields the display type does not show
// stay off, also after the configuration's edit set is loaded again.
TEST_F(BridgeFixture, HiddenFieldsStayUneditedAfterTheEditSetIsLoadedAgain)
{
    startEngine();
    SuppressInitFlag = true;
    const int sex = indexOf(220);
    CurrentLayout->setFieldRow(sex, 1);
    putAbstract({{220, "7"}, {400, "C999"}});
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    subsystems::validation().FillConfig(CurrentConfig.ConfigName, QString());
    subsystems::validation().RunRecordEdits(false);
    EXPECT_EQ(QStringList{"Sex (NAACCR)"}, messageEditNames());

    // Entering a value in a hidden field lets its edits run again.
    CurFieldIndex = indexOf(400);
    subsystems::validation().UpdateEngineField(CurFieldIndex, "C999", 0);
    subsystems::validation().RunRecordEdits(false);
    EXPECT_TRUE(messageEditNames().contains("Primary Site (NAACCR)"));
}

// The engine gets texts in its code page, byte for byte as the page's own
// encoder writes them, also for characters the page lacks.
TEST(EngineText, IsTheCodePagesOwnEncoding)
{
    QStringEncoder page("IBM850");
    ASSERT_TRUE(page.isValid());
    auto encoded = [&](const QString &text) {
        const QByteArray out = page.encode(text);
        page.resetState();
        return out;
    };
    for (char16_t c = 1; c < 0x3000; ++c) {
        if (!QChar::isSurrogate(c)) {
            ASSERT_EQ(OemText(QString(QChar(c))), encoded(QString(QChar(c)))) << int(c);
        }
    }
    for (const QString &text : {QStringLiteral("DOE JOHN 123"), QStringLiteral("Pe\u00f1a N\u00fa\u00f1ez, \u00c1vila"),
                                QStringLiteral("a\u20ac\u4e2db \u00e9")})
        EXPECT_EQ(OemText(text), encoded(text)) << text.toStdString();
}
