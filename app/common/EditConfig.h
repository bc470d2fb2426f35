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
    // Run switches read by the entry window: the single-field edits when a
    // value is accepted, the multi-field edits after they pass, the
    // multi-field edits when the selection moves to another field.
    bool RunSingle = false;
    bool RunMulti = false;
    bool RunOnMove = false;
};
