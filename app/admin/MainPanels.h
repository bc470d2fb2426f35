#pragma once
// The main window's panels that the administration windows write: the user
// panel pnlUserID and the status panel pnlStatus. Nothing happens while the
// main window is not loaded.

#include <QString>

void ShowOnMainPanel(const QString &panelName, const QString &text);

// The text of the fixed-length user id: padded with blanks or cut to three.
QString FixedUserID(const QString &id);
