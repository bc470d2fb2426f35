#pragma once
// The configuration chooser of the entry window: one entry per Preferences
// row in table order, "ConfigName" or "ConfigName   - Desc".

#include <QString>
#include <QVariant>

class QComboBox;

// The entry of one configuration row.
QString ConfigListEntry(const QString &configName, const QVariant &description);

// Appends the entries (the chooser is not cleared). The row named exactly as
// CurrentConfig.ConfigName gives CurrentConfig its DisplayName and
// EditSetName and becomes the selection. Returns its position, -1 when no
// row matches (the names then stay as they were). A table without rows is a
// failure that reaches the caller. Qt raises no click handler for a
// selection made in code: the caller runs its own when it needs to.
int FillConfigList(QComboBox *chooser);
