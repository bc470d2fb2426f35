/*
 * Brings the code values, control and abstracts databases up to the schema version of the master
 * copy, in that order, and converts the abstracts first when their NAACCR version is older. The
 * order matters because the old NAACCR version is read from the control database before that
 * database is upgraded. Each upgrade closes its connection, makes the daily copy, upgrades the
 * file and reopens it. The version variables and SkipAbstractMigration carry decisions between the
 * steps, and UpgradeCurrentPath names the file at work for the final error message.
 */
#include "UpgradePhase.h"

#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "DataFiles.h"
#include "DatabaseUpgrade.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRConversion.h"
#include "NAACCRParameters.h"
#include "ProgramEnd.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "VersionTexts.h"

#include "Catalog.h"
#include "DbError.h"
#include "Recordset.h"

namespace {

// The wait box of the upgrades.
class UpgradeWait
{
public:
    // Lives for one block: the hourglass and box go away at its end, also when an upgrade throws.
    UpgradeWait()
    {
        databaseDisplay().setHourglass(true);
        databaseDisplay().showWaitBox(TextByNumber(1941));
    }
    ~UpgradeWait()
    {
        databaseDisplay().setHourglass(false);
        databaseDisplay().closeWaitBox();
    }
};

bool older(double master, const db::Connection &connection)
{
    // Versions compare as decimal numbers, so "2.10" counts as 2.1 and is older than "2.9". Equal
    // versions need no upgrade.
    return master > LeadingNumber(ReadDatabaseVersion(connection));
}

void upgradeClosed(db::Connection &connection, const QString &file, const QString &shortName, bool skip)
{
    connection.Close();
    // Set before the work starts, so that a failure in the copy or the upgrade is reported with
    // this file's path.
    UpgradeCurrentPath = file;
    SaveDailyCopy(shortName);
    UpgradeDatabase(shortName, skip);
    OpenDatabaseFile(connection, file);
}

// DBOption for an abstracts database that lacks it, from its default configuration.
void addFolderOptions()
{
    db::createTable(RegistryConnection, "DBOption",
                    {db::quoteIdent("defaultdb") + " TEXT COLLATE NOCASE", db::quoteIdent("defaultbk") + " TEXT COLLATE NOCASE",
                     db::quoteIdent("SelectFolder") + " BIT NOT NULL DEFAULT 0"});
    db::Recordset options;
    options.OpenRows(db::RowQuery::of("DBOption"), RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
    options.AddNew();
    // Without an open default configuration, both folders start as DatabasePath and folder
    // selection is off. A yes is stored as -1.
    if (DefaultConfigRecordset.isOpen()) {
        options.setValue("defaultdb", DefaultConfigRecordset.value("defaultdb"));
        options.setValue("defaultbk", DefaultConfigRecordset.value("defaultbk"));
        options.setValue("SelectFolder", SettingIsOn(DefaultConfigRecordset.value("SelectFolder")) ? -1 : 0);
    } else {
        options.setValue("defaultdb", DatabasePath);
        options.setValue("defaultbk", DatabasePath);
        options.setValue("SelectFolder", 0);
    }
    options.Update();
    options.Close();
}

void phase()
{
    const double master = LeadingNumber(ReadDatabaseVersion(TempMasterConnection));
    // Must be read before the control upgrade below, which can replace the version found here.
    OldNAACCRVersionNo = VersionNumber(GetNAACCRVersion(ControlConnection));
    MasterStopUpgrade = ReadStopUpgrade(TempMasterConnection);
    const qint16 masterNAACCR = VersionNumber(GetNAACCRVersion(TempMasterConnection));
    DatabaseDisplay &display = databaseDisplay();

    if (older(master, CatvalsConnection)) {
        UpgradeWait wait;
        display.setStatus(TextByNumber(1454));
        // ControlConnection has not been upgraded yet at this point, so CurNAACCRVersion still
        // gives the code to remember as the old one.
        LoadNAACCRParameters();
        OldNAACCRVersion = CurNAACCRVersion;
        upgradeClosed(CatvalsConnection, CatvalsDbFile, "CATVALS", false);
    }
    if (older(master, ControlConnection)) {
        UpgradeWait wait;
        display.setStatus(TextByNumber(1456));
        upgradeClosed(ControlConnection, ControlDbFile, "CONTROL", false);
    }

    // The abstracts about to be upgraded say themselves which version they
    // are in: after a start cut short between the control database's upgrade
    // and theirs, the control database alone no longer tells.
    if (older(master, RegistryConnection)) {
        const StoredNAACCRVersion stored = ReadStoredAbstractsVersion(RegistryConnection, TempMasterConnection);
        // The stored codes can lower the old version but not raise it. If the control database
        // says 11 and the abstracts say 9, the old version becomes 9 and a master at 11 starts the
        // conversion; version 0 changes nothing.
        if (stored.version > 0 && stored.version < OldNAACCRVersionNo) {
            OldNAACCRVersionNo = stored.version;
            OldNAACCRVersion = stored.code;
        }
    }

    if (OldNAACCRVersionNo < masterNAACCR) {
        SkipAbstractMigration = true;
        // The file is closed while the daily copy is made and reopened before the conversion reads
        // from it.
        RegistryConnection.Close();
        UpgradeCurrentPath = RegistryDbFile;
        SaveDailyCopy("TAVRIN");
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        if (!ConvertAbstractsToNAACCR11()) {
            MsgBox("Failed to complete NAACCR Version conversion. Please restore data from the backup folder.",
                   MsgStyle::Critical, ProgramTitle());
            EndProgram(1, "The conversion of the abstracts failed");
        }
        SkipAbstractMigration = true;
    } else if (OldNAACCRVersionNo == 9) {
        // With equal versions at 9, the master's StopUpgrade mark decides: set, it clears the skip
        // flag; not set, it raises it.
        SkipAbstractMigration = !MasterStopUpgrade;
    }

    if (older(master, RegistryConnection)) {
        display.setStatus(TextByNumber(1458));
        // Done while the connection is still open, since upgradeClosed begins by closing it.
        if (!TableExists("DBOption", RegistryConnection))
            addFolderOptions();
        UpgradeWait wait;
        // The abstract tables are left out only when this run has filled the
        // master copy's with the converted abstracts.
        upgradeClosed(RegistryConnection, RegistryDbFile, "TAVRIN", SkipAbstractMigration && AbstractsConvertedToMaster);
    }

    // These two repairs run on each pass, upgrade or not. IFNULL is needed because joining a Null
    // with || gives Null; a last name X alone becomes "X,,".
    RegistryConnection.Execute("UPDATE Abstracts SET NameX = IFNULL(LastName, '') || ',' || IFNULL(FirstName, '') || ',' "
                               "|| IFNULL(MiddleName, '') WHERE NameX IS NULL");
    RegistryConnection.Execute("UPDATE Abstracts SET Completed = 0 WHERE Completed IS NULL");
}

} // namespace

void RunUpgradePhase()
{
    try {
        // Exceptions from any step end up in the handler below, so the steps themselves need not
        // catch them.
        phase();
    } catch (const std::exception &e) {
        const ErrorInfo error = DescribeError(e);
        MsgBox(TextByNumber(1462) + QString::number(error.number) + "), " + error.description + "\n" + TextByNumber(1464)
                   + " " + UpgradeCurrentPath,
               MsgStyle::Exclamation, ProgramTitle());
        EndProgram(1, "The upgrade phase failed: " + error.description);
    }
}
