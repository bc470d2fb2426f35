/*
 * Saves and removes configurations in the database behind RegistryConnection, and passes the one
 * in use to the engine. Both save routes run UpdateAll first when the engine is ready, because it
 * may rewrite the option words that MkEditExcept then gathers for writeRows. SaveCommand also
 * moves the default mark, in the same transaction. An exception inside a transaction skips the
 * commit and comes back as a message and a result value. The settings copied from the form
 * beforehand keep their new values in memory even then, and CurrentConfig.Changed is cleared only
 * after a commit.
 */
#include "ConfigStore.h"

#include "BridgeState.h"
#include "Connection.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ConfigLoading.h"

#include <stdexcept>

QVector<EditException> EditExceptions(1);

namespace {

constexpr int UseSetOptions = 512;
constexpr int NameWidth = 50;

// Yes is stored as -1; loading tests only for nonzero.
int yesNo(bool b) { return b ? -1 : 0; }

QString storedBound(const QString &display) { return ConvertDate(display, QStringLiteral("F")); }

void reportSaveFailure(const QString &description)
{
    MsgBox(TextByNumber(923) + QLatin1Char(' ') + description, MsgStyle::OKOnly, QStringLiteral("Tavrin"));
}

// The configuration's row: its configid, a new row added when none has the name.
qint64 rowFor(const QString &name)
{
    const QVariant id =
        RegistryConnection.scalar(QStringLiteral("SELECT configid FROM Preferences WHERE ConfigName = ?"), {name});
    if (id.isValid() && !id.isNull())
        return id.toLongLong();
    // A new row starts with both default marks off, so saving under a new name does not by itself
    // make it the default. The id is then read back by name.
    RegistryConnection.Execute(
        QStringLiteral("INSERT INTO Preferences (ConfigName, TVDefault, DNDefault) VALUES (?, 0, 0)"), {name});
    return RegistryConnection
        .scalar(QStringLiteral("SELECT configid FROM Preferences WHERE ConfigName = ?"), {name})
        .toLongLong();
}

void writeRows(const QString &name, const ConfigForm &form)
{
    const qint64 id = rowFor(name);
    const EditConfig &c = CurrentConfig;
    // The three run flags are stored as their bare bits, so SkipFail holds 2 and SuppressWarn 128
    // where the other yes/no columns hold -1. Loading reads them all alike.
    RegistryConnection.Execute(
        QStringLiteral("UPDATE Preferences SET CSCalculation = ?, \"Desc\" = ?, DisplayName = ?, SkipFail = ?, "
                       "SkipEmpty = ?, SuppressWarn = ?, RunOnOpen = ?, RunSingle = ?, RunMulti = ?, "
                       "RunOnMove = ?, RunOnSave = ?, EditSetName = ?, LowerBDt = ?, UpperDXDt = ?, UpperFUDt = ?, "
                       "AutoFillAbstractor = ?, AutoFillVendor = ?, AutoFillAge = ?, ExportAllAbstracts = ?, "
                       "ChangeDtCaseCompleted = ?, AutoUpgrade = ?, DefaultExportFormat = ?, CopyDx = ? "
                       "WHERE configid = ?"),
        {CSCalculationPref, form.description, c.DisplayName, c.RunFlags & 2, c.RunFlags & 1, c.RunFlags & 128,
         yesNo(c.RunOnOpen), yesNo(c.RunSingle), yesNo(c.RunMulti), yesNo(c.RunOnMove), yesNo(c.RunOnSave),
         c.EditSetName, storedBound(c.LowerBDt), storedBound(c.UpperDXDt), storedBound(c.UpperFUDt),
         yesNo(AutoFillAbstractorPref), yesNo(AutoFillVendorPref), AutoFillAgePref, ExportAllPref,
         yesNo(ChangeDtCaseCompletedPref), yesNo(AutoUpgradePref), DefaultExportFormatPref, yesNo(CopyDxPref), id});
    // The folder settings are not kept per configuration: they go into the first DBOption row,
    // whichever configuration is saved. When no row is updated, the throw keeps the caller from
    // committing the Preferences change.
    if (RegistryConnection.Execute(
            QStringLiteral("UPDATE DBOption SET defaultbk = ?, defaultdb = ?, SelectFolder = ? "
                           "WHERE rowid = (SELECT MIN(rowid) FROM DBOption)"),
            {DefaultBackupFolder, DefaultDbFolder, yesNo(SelectFolderPref)})
        < 1)
        throw std::runtime_error("The DBOption table has no row.");
    // Deleting all exceptions before writing them anew means an edit that is back on its set's
    // options leaves no row behind.
    RegistryConnection.Execute(QStringLiteral("DELETE FROM EditConfigExceptions WHERE ConfigID = ?"), {id});
    const int n = MkEditExcept();
    for (int i = 1; i <= n; ++i) {
        const ExceptionFlags f = FlagsFromOptionWord(EditExceptions[i].OptionWord);
        RegistryConnection.Execute(
            QStringLiteral("INSERT INTO EditConfigExceptions (ConfigID, EditName, noskip, suppress, SkipEmpty, "
                           "SkipFail, SuppressWarn) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, EditExceptions[i].EditName, yesNo(f.noskip), yesNo(f.suppress), yesNo(f.skipEmpty),
             yesNo(f.skipFail), yesNo(f.suppressWarn)});
    }
}

// The default mark moved as the Save command asks (rows in table order).
void moveDefaultMark(const QString &name, bool makeDefault)
{
    // If several rows are marked, the lowest id counts as the current default. With no mark at
    // all, the lowest row gets it first, so the steps below always have a mark to move.
    QVariant current = RegistryConnection.scalar(
        QStringLiteral("SELECT configid FROM Preferences WHERE TVDefault <> 0 ORDER BY configid LIMIT 1"));
    if (!current.isValid() || current.isNull()) {
        current = RegistryConnection.scalar(QStringLiteral("SELECT MIN(configid) FROM Preferences"));
        RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE configid = ?"), {current});
    }
    const qint64 own =
        RegistryConnection.scalar(QStringLiteral("SELECT configid FROM Preferences WHERE ConfigName = ?"), {name})
            .toLongLong();
    if (current.toLongLong() == own) {
        if (makeDefault)
            return;
        // Taking the mark off the current default hands it to the next higher id, or to the lowest
        // when there is none. With ids 1, 3 and 5, the mark goes from 3 to 5 and from 5 to 1.
        QVariant next = RegistryConnection.scalar(
            QStringLiteral("SELECT MIN(configid) FROM Preferences WHERE configid > ?"), {own});
        // MIN over no rows still returns one row, holding null, so null here means that no id is
        // higher.
        if (next.isNull())
            next = RegistryConnection.scalar(QStringLiteral("SELECT MIN(configid) FROM Preferences"));
        // Clearing comes before marking: when this is the only row, next is the row itself, and
        // the reverse order would leave no default.
        RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = 0 WHERE configid = ?"), {own});
        RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE configid = ?"), {next});
    } else if (makeDefault) {
        RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE configid = ?"), {own});
        RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = 0 WHERE configid = ?"), {current});
    }
}

} // namespace

// Names that differ only after character 50 count as the same.
bool SameStoredConfigName(const QString &a, const QString &b)
{
    const QString left = a.left(NameWidth), right = b.left(NameWidth);
    if (left.size() != right.size())
        return false;
    // Only a to z are folded, by subtracting 32 ('a' 97 becomes 'A' 65); accented letters must
    // match exactly.
    const auto fold = [](QChar c) {
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
    };
    for (qsizetype i = 0; i < left.size(); ++i)
        if (fold(left[i]) != fold(right[i]))
            return false;
    return true;
}

// 0 and 8 are whole values, not bits to combine; otherwise 129 gives skipEmpty and suppressWarn.
// UseSetOptions does not get here from writeRows, because MkEditExcept leaves those edits out.
ExceptionFlags FlagsFromOptionWord(int word)
{
    ExceptionFlags f;
    if (word == 0)
        f.noskip = true;
    else if (word == 8)
        f.suppress = true;
    else {
        f.skipEmpty = word & 1;
        f.skipFail = word & 2;
        f.suppressWarn = word & 128;
    }
    return f;
}

// Needs a loaded edit set and a valid CurrentConfig.EditSetHandle, so both save routes call it
// only while EngineReady is true.
void UpdateAll()
{
    EngineLibrary &engine = Engine();
    engine.UpdateRecord(DateRecordHandle,
                        DateBoundsRecord(CurrentConfig.LowerBDt, CurrentConfig.UpperDXDt, CurrentConfig.UpperFUDt));
    for (int i = 1; i <= CurrentConfig.EditCount && i < EditList.size(); ++i) {
        EditListEntry &edit = EditList[i];
        // The list counts from 1 and the engine from 0, so entry 1 is edit 0.
        edit.EditIndex = i - 1;
        int32_t word = edit.OptionWord;
        EngineStatus = engine.EditOptions(CurrentConfig.EditSetHandle, edit.EditIndex, word);
        // The word is read back from the variable handed to the engine, so any change the call
        // made to it is kept. SavedWord is set to match, as the two now agree.
        edit.OptionWord = word;
        edit.SavedWord = word;
    }
}

int MkEditExcept()
{
    EditExceptions = QVector<EditException>(1);
    // An edit on its set's options needs no exception. Names are padded or cut to exactly 50
    // characters, the form in which applyExceptions compares them with the edit list.
    for (int i = 1; i < EditList.size(); ++i)
        if (EditList[i].OptionWord != UseSetOptions)
            EditExceptions.append({EditList[i].EditName.leftJustified(NameWidth, QLatin1Char(' ')).left(NameWidth),
                                   EditList[i].OptionWord});
    return EditExceptions.size() - 1;
}

bool SaveConfig(const QString &name, const ConfigForm &form)
{
    // Checked before anything is changed, so a refusal leaves the engine, the settings and the
    // store untouched.
    if (!form.displaySelected) {
        MsgBox(TextByNumber(918), MsgStyle::Exclamation, TextByNumber(220));
        return false;
    }
    if (EngineReady)
        UpdateAll();
    // One bit for each box: seerSummary2000 and ajcc together give 2 + 4 = 6.
    CSCalculationPref = (form.seerSummary1977 ? 1 : 0) + (form.seerSummary2000 ? 2 : 0) + (form.ajcc ? 4 : 0);
    DefaultBackupFolder = form.defaultBackupFolder;
    DefaultDbFolder = form.defaultDbFolder;
    try {
        db::Transaction rewrite(RegistryConnection);
        // The row is found or added under the shortened name. CurrentConfig.ConfigName is not
        // changed here, even when the name differs from it.
        writeRows(name.left(NameWidth), form);
        rewrite.commit();
    } catch (const std::exception &failure) {
        reportSaveFailure(QString::fromUtf8(failure.what()));
        return false;
    }
    CurrentConfig.Changed = false;
    return true;
}

SaveResult SaveCommand(const QString &shownName, bool makeDefault, const ConfigForm &form)
{
    // shownName only decides whether there is a row to save to; the default mark and the stored
    // values go by CurrentConfig.ConfigName.
    const QVariant row =
        RegistryConnection.scalar(QStringLiteral("SELECT configid FROM Preferences WHERE ConfigName = ?"), {shownName});
    if (!row.isValid() || row.isNull())
        return SaveResult::NoRow;
    if (!form.displaySelected) {
        MsgBox(TextByNumber(918), MsgStyle::Exclamation, TextByNumber(220));
        return SaveResult::Failed;
    }
    if (EngineReady)
        UpdateAll();
    CSCalculationPref = (form.seerSummary1977 ? 1 : 0) + (form.seerSummary2000 ? 2 : 0) + (form.ajcc ? 4 : 0);
    DefaultBackupFolder = form.defaultBackupFolder;
    DefaultDbFolder = form.defaultDbFolder;
    try {
        db::Transaction rewrite(RegistryConnection);
        // Shares the transaction with writeRows, so if the rows cannot be written the mark does
        // not move either.
        moveDefaultMark(CurrentConfig.ConfigName, makeDefault);
        writeRows(CurrentConfig.ConfigName.left(NameWidth), form);
        rewrite.commit();
    } catch (const std::exception &failure) {
        reportSaveFailure(QString::fromUtf8(failure.what()));
        return SaveResult::Failed;
    }
    CurrentConfig.Changed = false;
    return SaveResult::Saved;
}

RemoveResult RemoveConfig(const QString &name)
{
    try {
        db::Transaction removal(RegistryConnection);
        const QVariant id =
            RegistryConnection.scalar(QStringLiteral("SELECT configid FROM Preferences WHERE ConfigName = ?"), {name});
        // Returning here leaves the transaction uncommitted, but nothing has been deleted yet.
        if (!id.isValid() || id.isNull())
            return RemoveResult::NoRow;
        RegistryConnection.Execute(QStringLiteral("DELETE FROM Preferences WHERE configid = ?"), {id});
        RegistryConnection.Execute(QStringLiteral("DELETE FROM EditConfigExceptions WHERE ConfigID = ?"), {id});
        // The start-up default removed: the first row left takes the mark.
        if (RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Preferences WHERE TVDefault <> 0")).toInt() == 0)
            RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE configid = "
                                                      "(SELECT MIN(configid) FROM Preferences)"));
        removal.commit();
    } catch (const std::exception &failure) {
        MsgBox(TextByNumber(923) + QLatin1Char(' ') + QString::fromUtf8(failure.what()), MsgStyle::OKOnly,
               QStringLiteral("Tavrin"));
        return RemoveResult::Failed;
    }
    // Done only after the commit. The rest of CurrentConfig and the edit set in the engine stay in
    // use, now under the name of an unsaved configuration.
    if (name == CurrentConfig.ConfigName) {
        CurrentConfig.ConfigName = QStringLiteral("Untitled");
        CurrentConfig.IsDefault = false;
    }
    return RemoveResult::Removed;
}
