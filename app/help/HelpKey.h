#pragma once
// F1 help of the windows: a widget carries its help context id in the
// property "HelpContextID"; F1 pressed in a window opens the help at the id
// of the focused widget or, failing that, of its nearest parent that has one.

class QObject;

constexpr const char *HelpContextProperty = "HelpContextID";

// Installed once on the application.
void InstallHelpKey();
// The help context id F1 opens from this widget; 0 when none is set.
int HelpContextOf(const QObject *widget);
