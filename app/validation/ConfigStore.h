#pragma once
// Writing configurations: the configuration in use applied to the engine
// (UpdateAll), its per-edit exceptions (MkEditExcept), its rows stored
// (SaveConfig), the Save command's rule that exactly one row stays the
// start-up default, and removing a configuration. Every rewrite of a
// configuration's rows runs in one transaction: a failure leaves the
// stored configuration as it was.

#include <QString>
#include <QVector>

// One edit the configuration treats differently from its edit set.
struct EditException {
    QString EditName; // 50 characters, blank-padded, as the edit list holds it
    int OptionWord = 0;
};
extern QVector<EditException> EditExceptions; // from 1; 0 holds nothing

// What the System Preferences window holds beside CurrentConfig and the
// program-wide settings.
struct ConfigForm {
    bool displaySelected = true; // an entry of cmbDisplay is chosen
    QString description;         // txtDesc
    bool seerSummary1977 = false, seerSummary2000 = false, ajcc = false; // Check1, Check2, Check3
    QString defaultDbFolder, defaultBackupFolder;                          // txtDefDB, txtDefBK
};

// True when the store takes the two names for one configuration: it keeps
// the first 50 characters and compares them ignoring the case of A to Z
// (the column's NOCASE), so "second" would replace "Second".
bool SameStoredConfigName(const QString &a, const QString &b);

// The configuration's date bounds and per-edit option words into the engine.
void UpdateAll();
// Rebuilds EditExceptions from the edit list; their number.
int MkEditExcept();
// Stores CurrentConfig and the settings under the name (a new row when no
// row has it); true when everything was written. A failure is reported
// (text 923) and nothing of the save stays stored.
bool SaveConfig(const QString &name, const ConfigForm &form);

// The Save command: the default mark moved as makeDefault asks, then the
// configuration stored, together. NoRow when no row has the name (the
// caller runs Save As instead).
enum class SaveResult { Saved, Failed, NoRow };
SaveResult SaveCommand(const QString &shownName, bool makeDefault, const ConfigForm &form);

// Deletes the configuration's row and its exception rows together; when
// it was the start-up default, the first row left becomes the default. A
// failure is reported (text 923) and deletes nothing.
enum class RemoveResult { Removed, NoRow, Failed };
RemoveResult RemoveConfig(const QString &name);

// The exception flags of an option word: noskip, suppress, SkipEmpty, SkipFail, SuppressWarn.
struct ExceptionFlags {
    bool noskip = false, suppress = false, skipEmpty = false, skipFail = false, suppressWarn = false;
};
ExceptionFlags FlagsFromOptionWord(int word);
