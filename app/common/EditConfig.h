#pragma once
// A configuration: one named row of the Preferences table of the abstracts
// database (display type, edit set, edit options, run switches, date
// bounds). Exactly one row is the start-up default (TVDefault). The program
// holds the loaded one in CurrentConfig.

#include <QString>
#include <QStringList>

struct EditConfig {
    QString ConfigName;  // the row's name; "Untitled" for the fallback configuration
    QString DisplayName; // the display type it names
    QString EditSetName; // the edit set it runs

    // The Preferences column that marks the start-up row ("TVDefault").
    QString DefaultColumn;
    // The metafile's edit-set names in the engine's order, from position 1
    // (position 0 holds nothing).
    QStringList EditSetNames;
    QString DebugEdit;      // the edit traced in the activity review
    int EditCount = 0;      // edits of the loaded set
    int EditSetHandle = 0;  // the engine's handle of the loaded set
    int EditSetIndex = 0;   // its position in EditSetNames, less one
    // Run flags of every run: 1 skip empty, 2 skip failed, 0x80 suppress warnings.
    int RunFlags = 0;
    int EditSetOptions = 0; // the set's options as the engine reports them
    QString EditListField;  // field and level of a field-level edit list
    int EditListLevel = 0;
    // The run switches: record edits on open and on save, single-field and
    // multi-field edits on an accepted value, multi-field edits on a move.
    bool RunOnOpen = false;
    bool RunOnSave = false;
    bool RunSingle = false;
    bool RunMulti = false;
    bool RunOnMove = false;
    // The date bounds in the display form of the language.
    QString LowerBDt;
    QString UpperDXDt;
    QString UpperFUDt;
    bool IsDefault = false; // the loaded row is the start-up row
    bool Changed = false;   // differs from its stored row
};
