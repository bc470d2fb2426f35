/*
 * Puts text on a main window label found by name, and fits user ids to three characters.
 */
#include "MainPanels.h"

#include "VisualRoutines.h"

#include <QLabel>
#include <QWidget>

void ShowOnMainPanel(const QString &panelName, const QString &text)
{
    if (QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin")))
        if (auto *panel = main->findChild<QLabel *>(panelName))
            panel->setText(text);
}

QString FixedUserID(const QString &id)
{
    // "ABCD" is cut to "ABC".
    return id.leftJustified(3, QLatin1Char(' '), true);
}
