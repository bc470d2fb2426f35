/*
 * Looks up the main window's menu actions by object name on every call to switch them on or off,
 * and passes status text on to the database display.
 */
#include "MainWindowControls.h"

#include "DatabaseDisplay.h"
#include "VisualRoutines.h"

#include <QAction>
#include <QWidget>

void SetMainMenuItemsEnabled(const QStringList &names, bool enabled)
{
    QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin"));
    if (!main)
        return;
    // A name that matches no action is skipped; the others are still set.
    for (const QString &name : names)
        if (auto *item = main->findChild<QAction *>(name))
            item->setEnabled(enabled);
}

void SetMainStatus(const QString &text)
{
    databaseDisplay().setStatus(text);
}

QStringList AbstractLockedAdminItems()
{
    return {QStringLiteral("mnuCriticalFlds"), QStringLiteral("mnuDisplayFields"), QStringLiteral("mnuDisplayType"),
            QStringLiteral("mnuProjects")};
}
