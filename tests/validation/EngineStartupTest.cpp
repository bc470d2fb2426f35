// The engine's start as the main window's load makes it, against the real
// engine library and the sample metafile of the build, and its failures.
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "EngineLibrary.h"
#include "EngineStartup.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>

TEST_F(BridgeFixture, StartsTheEngineWithTheStartupConfiguration)
{
    startEngine();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ(0, EngineStatus);
    EXPECT_EQ("2.0.2.0", EngineVersion.toStdString());
    EXPECT_GT(EngineFields.size(), 300);
    EXPECT_TRUE(CurrentConfig.EditSetNames.contains("NAACCR 11 Edits"));
    EXPECT_EQ("Default", CurrentConfig.ConfigName.toStdString());
    EXPECT_EQ("NAACCR 11 Edits", CurrentConfig.EditSetName.toStdString());
    EXPECT_TRUE(CurrentConfig.IsDefault);
    EXPECT_TRUE(CurrentConfig.RunSingle);
    EXPECT_TRUE(CurrentConfig.RunMulti);
    EXPECT_FALSE(CurrentConfig.RunOnMove);
    EXPECT_FALSE(CurrentConfig.Changed);
    EXPECT_EQ(CurrentConfig.EditCount, EditList.size() - 1);
    EXPECT_GT(CurrentConfig.EditCount, 40);
    EXPECT_EQ(50, EditList[1].EditName.size());
    EXPECT_EQ(-2, FieldMoveGuard);
}

// The engine fields behind a layout field are found by their columns.
TEST_F(BridgeFixture, FindsTheEngineFieldsOverALayoutField)
{
    startEngine();
    const int sex = indexOf(220);
    const QList<int32_t> locals = OverlappingLocalNumbers(CurrentLayout->FieldStart(sex), CurrentLayout->FieldLength(sex));
    ASSERT_EQ(1, locals.size());
    EXPECT_EQ(QStringLiteral("1|%1").arg(locals[0]), OverlappingEngineFields(192, 1));
    // Columns 192-196 hold Sex, Age at Diagnosis and the first column of Date of Birth.
    EXPECT_TRUE(OverlappingEngineFields(192, 5).startsWith("3|"));

    EngineFields = QVector<EngineLayoutField>(2); // the empty mark: no fields
    EXPECT_EQ("0", OverlappingEngineFields(192, 1).toStdString());
    EngineFields = QVector<EngineLayoutField>{{}, {7, 100, 2, 0}, {8, 105, 1, 0}, {9, 106, 3, 0}};
    EXPECT_EQ("2|7|8", OverlappingEngineFields(101, 5).toStdString());
}

// A start that cannot open the engine says why once; the program goes on
// without validation: no run does anything.
TEST_F(BridgeFixture, AMissingEngineLibraryIsReportedAndNothingRuns)
{
    SetEngineLibraryPath(QDir(root.path()).filePath("nowhere/vetra32"));
    subsystems::validation().InitEdits(metafilePath());
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(1683), messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(1684), messages.shown()[0].title);
    EXPECT_FALSE(EngineReady);

    putAbstract({{220, "7"}});
    CurFieldIndex = indexOf(220);
    subsystems::validation().LoadAbstractIntoEngine(-1);
    EXPECT_FALSE(subsystems::validation().RunFieldEdits("7", 0));
    EXPECT_EQ(0, subsystems::validation().RunRecordEdits(true));
    subsystems::validation().BatchCompletionCheck(-1);
    EXPECT_EQ(1, messages.shown().size());
    EXPECT_TRUE(status.statuses.isEmpty());
}

TEST_F(BridgeFixture, AMetafileThatIsNotThereIsNamed)
{
    const QString path = QDir(root.path()).filePath("Vetra/MISSING.RMF");
    subsystems::validation().InitEdits(path);
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(1685) + " " + path, messages.shown()[0].text);
    EXPECT_FALSE(EngineReady);
}

// A metafile that is there but damaged: the engine's code in the message.
TEST_F(BridgeFixture, AMetafileThatDoesNotOpenIsReportedWithTheEngineCode)
{
    const QString path = QDir(root.path()).filePath("DAMAGED.RMF");
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(64, 'x'));
    damaged.close();
    subsystems::validation().InitEdits(path);
    ASSERT_EQ(1, messages.shown().size());
    const QString text = messages.shown()[0].text;
    EXPECT_TRUE(text.startsWith(TextByNumber(1687))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(")"));
    EXPECT_FALSE(EngineReady);
}
