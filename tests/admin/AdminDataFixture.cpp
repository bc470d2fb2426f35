/*
 * Gives each administration test a scratch data folder with opened databases, and replaces the
 * message boxes, the database display and the entry screen with test doubles. SetUp builds the
 * critical-field masks only after the folder has started, since they need the loaded layout and
 * database. Tests then write rows through RegistryConnection, drive a window and read back its
 * lists or the stored rows. TearDown takes the doubles out of the program-wide slots before the
 * fixture's members are destroyed.
 */
#include "AdminDataFixture.h"

#include "CriticalFields.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"

#include <QDir>

QString RecordingEntryScreen::displayListChange()
{
    return DisplayListChange;
}

void AdminDataFixture::SetUp()
{
    // A fatal failure here makes the framework skip the test body, so no test runs against
    // databases that did not open.
    ASSERT_TRUE(root.isValid());
    installDatabaseDisplay(&quietDisplay);
    ASSERT_FALSE(StartScratchDataFolder(root.path()).isEmpty());
    LoadCritFieldCheck();
    CurrentConfig.ConfigName = QStringLiteral("Default");
    CurrentConfig.DisplayName = QStringLiteral("DEFAULT");
    subsystems::install(&entry);
}

void AdminDataFixture::TearDown()
{
    // The cast tells install which subsystem slot to empty; a bare nullptr carries no type.
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    EndScratchDataFolder();
    installDatabaseDisplay(nullptr);
    // The language is program-wide and some tests switch it, so it goes back to English for the
    // next one.
    TextLanguage = 1033;
}

int AdminDataFixture::fieldOf(int itemNumber) const
{
    // A missing item records a failure but does not stop the test; the caller still receives the
    // useless index.
    const int index = CurrentLayout->IndexByNAACCRItemNo(itemNumber);
    EXPECT_GT(index, 0) << "item " << itemNumber << " is not in the layout";
    return index;
}

QStringList AdminDataFixture::shownTexts() const
{
    QStringList shown;
    for (const auto &box : messages.shown())
        shown << box.text;
    return shown;
}

QVariant AdminDataFixture::scalar(const QString &sql, const QVariantList &values) const
{
    return RegistryConnection.scalar(sql, values);
}

void AdminDataFixture::failOn(const QString &table, const QString &statement)
{
    // Names cannot be bound as parameters, so they are put into the text. RAISE(ABORT) undoes the
    // failing statement and passes "injected failure" on as the error. The trigger has a fixed
    // name, so one database takes only one such call.
    RegistryConnection.Execute(QStringLiteral("CREATE TRIGGER injected_failure BEFORE %1 ON %2 "
                                              "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                                   .arg(statement, table));
}

QStringList AdminDataFixture::texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QList<int> AdminDataFixture::itemData(const QListWidget *list)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(ItemDataRole).toInt();
    return out;
}

int AdminDataFixture::selectedRow(const QListWidget *list)
{
    // A list can have a current row that is not selected; that counts as no selection and gives
    // -1, as an empty list does.
    const QListWidgetItem *entry = list->currentItem();
    return entry && entry->isSelected() ? list->row(entry) : -1;
}

void AdminDataFixture::storeDisplayType(int id, const QString &name, const QList<Field> &fields)
{
    RegistryConnection.Execute(QStringLiteral("INSERT INTO DisplayTypes (DisplayID, DisplayName) VALUES (?, ?)"),
                               {id, name});
    // Sequence numbers start at 1 and follow the order of the given list. Flags are stored as -1
    // for true and 0 for false.
    int sequence = 0;
    for (const Field &field : fields)
        RegistryConnection.Execute(
            QStringLiteral("INSERT INTO DISPLAYFIELDS (displayid, Sectionname, NAACCR_item_no, fieldsequence, "
                           "Protected, Invisible, defaultval) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, field.section, field.item, ++sequence, field.isProtected ? -1 : 0, field.invisible ? -1 : 0,
             field.defaultValue});
}

QString AdminDataFixture::description(int itemNumber) const
{
    return CurrentLayout->FieldDescription(fieldOf(itemNumber));
}
