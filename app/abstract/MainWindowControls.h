#pragma once
// The main window's controls that follow the open abstract, reached by
// their names (the main window is above this room): menu items and the
// status panel. Without a main window nothing happens.

#include <QString>
#include <QStringList>

void SetMainMenuItemsEnabled(const QStringList &names, bool enabled);
void SetMainStatus(const QString &text);
// The administration items an open abstract locks.
QStringList AbstractLockedAdminItems();
