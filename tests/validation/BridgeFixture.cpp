/*
 * Surrounds each test with a scratch data folder, recording screens and dialogs, and the
 * validation bridge over the engine library. SetUp installs these in order and TearDown takes them
 * out again; the state they work on lives in program globals, so it is reset at both ends. A test
 * calls startEngine to load the metafile, then putAbstract and assignProject to fill the layout
 * and the project masks. The remaining helpers read back what a run left in the engine record, the
 * message list and the message boxes.
 */
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "CriticalFields.h"
#include "DatabaseOpening.h"
#include "EngineLibrary.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "ValidationRoom.h"

#include <QDir>

namespace {

// The valid abstract of the sample edits, by NAACCR item.
const QMap<int, QString> &validAbstract()
{
    static const QMap<int, QString> values = {
        {10, "A"},          {220, "2"},         {160, "01"},        {190, "0"},          {150, "2"},
        {400, "C504"},      {410, "1"},         {522, "8500"},      {523, "3"},          {440, "2"},
        {490, "1"},         {500, "1"},         {1760, "1"},        {80, "PA"},          {100, "19103"},
        {610, "1"},         {560, "00"},        {230, "056"},       {550, "200600001"}, {2230, "DOE"},
        {240, "03/15/1950"}, {390, "06/20/2006"}, {580, "06/25/2006"}, {1750, "01/10/2008"},
        {1270, "07/01/2006"},
    };
    return values;
}

} // namespace

void BridgeFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetBridgeState();
    // These go in before the data folder is started, so a folder question asked while it opens
    // gets the empty answer.
    installDatabaseFolderDialog(&folderQuestion);
    installDatabaseDisplay(&status);
    subsystems::install(&screen);
    ASSERT_FALSE(StartScratchDataFolder(root.path()).isEmpty());
    LoadCritFieldCheck();
    SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
    InstallValidation();
    status.statuses.clear();
}

void BridgeFixture::TearDown()
{
    // Google Test runs TearDown even after a failed ASSERT in SetUp. An exception from the engine
    // is swallowed so that the pointers to this fixture's members are still withdrawn below.
    try {
        Engine().Exit();
    } catch (...) {
    }
    // The casts pick the overload; a bare nullptr would fit both.
    subsystems::install(static_cast<ValidationBridge *>(nullptr));
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    AbstractRecords.reset();
    EndScratchDataFolder();
    installDatabaseDisplay(nullptr);
    installDatabaseFolderDialog(nullptr);
    ResetBridgeState();
}

QString BridgeFixture::metafilePath() const
{
    return QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("Vetra/") + CurMetafile);
}

void BridgeFixture::startEngine()
{
    // Lowered first, so a true value afterwards can only come from InitEdits. A failed ASSERT here
    // leaves this helper only; the calling test goes on.
    EngineReady = false;
    subsystems::validation().InitEdits(metafilePath());
    ASSERT_TRUE(EngineReady) << shownTexts().join(" | ").toStdString();
}

int BridgeFixture::indexOf(int itemNo) const
{
    // Layout indexes start at 1. EXPECT does not stop the test, so a bad index is still returned.
    const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    EXPECT_GT(i, 0) << "item " << itemNo;
    return i;
}

void BridgeFixture::putAbstract(const QMap<int, QString> &changes) const
{
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        CurrentLayout->setFieldvalue(i, QString());
    // Changes are laid over a copy of the defaults: {220, "7"} replaces the "2", and an item the
    // defaults lack is added.
    QMap<int, QString> values = validAbstract();
    for (auto c = changes.begin(); c != changes.end(); ++c)
        values[c.key()] = c.value();
    for (auto v = values.begin(); v != values.end(); ++v)
        CurrentLayout->setFieldvalue(indexOf(v.key()), v.value());
}

void BridgeFixture::assignProject(const QList<int> &criticalItems)
{
    ProjectFlags.fill(0);
    ProjectFlags[1] = -1;
    // One mask per field, with one slot more because slot 0 is unused. Bit 0 belongs to project 1,
    // hence the value 1 below.
    CriticalProjectMasks = QVector<quint32>(CurrentLayout->FieldsCount() + 1, 0);
    for (int item : criticalItems)
        CriticalProjectMasks[indexOf(item)] = 1;
}

QString BridgeFixture::recordColumns(int fieldIndex) const
{
    QByteArray record;
    EXPECT_EQ(0, Engine().RetrieveRecord(EngineRecordHandle, EngineRecordLength, record));
    // FieldStart counts from 1 and mid from 0, so a field starting at column 1 is cut from offset
    // 0.
    return QString::fromLatin1(
        record.mid(CurrentLayout->FieldStart(fieldIndex) - 1, CurrentLayout->FieldLength(fieldIndex)));
}

QStringList BridgeFixture::messageEditNames() const
{
    QStringList names;
    for (int i = 1; i < EditMessages.size(); ++i)
        names << EditMessages[i].EditName;
    return names;
}

QStringList BridgeFixture::shownTexts() const
{
    QStringList texts;
    for (const auto &box : messages.shown())
        texts << box.text;
    return texts;
}
