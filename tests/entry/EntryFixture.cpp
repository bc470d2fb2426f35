/*
 * Gives each test a scratch data folder and short ways to read and fill it. SetUp puts the quiet
 * display in place before the folder is started and then points CurrentConfig at the shipped
 * configuration; TearDown ends the folder first and takes the display away after it. The helpers
 * go through CurrentLayout and RegistryConnection, so they are for use between those two calls.
 */
#include "EntryFixture.h"

#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"

#include <QDir>

void EntryFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    installDatabaseDisplay(&quietDisplay);
    ASSERT_FALSE(StartScratchDataFolder(root.path()).isEmpty());
    CurrentConfig.ConfigName = QStringLiteral("Default");
    CurrentConfig.DisplayName = QStringLiteral("DEFAULT");
    CurrentConfig.EditSetName = QStringLiteral("NAACCR 11 Edits");
}

void EntryFixture::TearDown()
{
    EndScratchDataFolder();
    installDatabaseDisplay(nullptr);
    // Back to English, so that a test run in Spanish does not pass its language on.
    TextLanguage = 1033;
}

int EntryFixture::fieldOf(int itemNumber) const
{
    const int index = CurrentLayout->IndexByNAACCRItemNo(itemNumber);
    // A failed expectation does not stop the test, so the index is returned even when it is not a
    // usable one.
    EXPECT_GT(index, 0) << "item " << itemNumber << " is not in the layout";
    return index;
}

void EntryFixture::storeDisplayType(int id, const QString &name, const QList<Field> &fields)
{
    RegistryConnection.Execute(QStringLiteral("INSERT INTO DisplayTypes (DisplayID, DisplayName) VALUES (?, ?)"),
                               {id, name});
    // The fields are numbered 1, 2, 3 in the order of the list, and a true flag is stored as -1.
    int sequence = 0;
    for (const Field &field : fields)
        RegistryConnection.Execute(
            QStringLiteral("INSERT INTO DISPLAYFIELDS (displayid, Sectionname, NAACCR_item_no, fieldsequence, "
                           "Protected, Invisible, defaultval) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, field.section, field.item, ++sequence, field.isProtected ? -1 : 0, field.invisible ? -1 : 0,
             field.defaultValue});
}

QStringList EntryFixture::shownTexts() const
{
    QStringList texts;
    for (const auto &box : messages.shown())
        texts << box.text;
    return texts;
}
