#pragma once
// A configuration: one named row of the Preferences table of the abstracts
// database (display type, edit set, edit options, run switches, date
// bounds). Exactly one row is the start-up default (TVDefault). The program
// holds the loaded one in CurrentConfig.

#include <QString>

struct EditConfig {
    QString ConfigName;  // the row's name
    QString DisplayName; // the display type it names
    QString EditSetName; // the edit set it runs
    bool RunOnOpen = false; // the record edits run when an abstract is opened
    bool RunOnSave = false; // the save prompt runs the record edits (else only the critical-field check)
};
