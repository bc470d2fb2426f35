/*
 * Reads the Preferences rows once, adds an entry for each to the chooser and, on the row that
 * matches the current configuration, copies its names into CurrentConfig. The search goes on after
 * a match, so with duplicate names the last one wins.
 */
#include "DisplayTypeConfigList.h"

#include "ProgramState.h"
#include "Recordset.h"

#include <QComboBox>

#include <stdexcept>

QString ConfigListEntry(const QString &configName, const QVariant &description)
{
    if (description.isNull())
        return configName;
    return configName + QLatin1String("   - ") + description.toString();
}

int FillConfigList(QComboBox *chooser)
{
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), QString(), {}, QStringLiteral("rowid")), RegistryConnection,
                db::adOpenStatic, db::adLockReadOnly);
    // This is checked before the first addItem, so the chooser is unchanged when the exception
    // leaves.
    if (rs.EOF_())
        throw std::runtime_error("The Preferences table holds no configuration.");
    int selected = -1;
    for (int position = 0; !rs.EOF_(); rs.MoveNext(), ++position) {
        const QString name = rs.value(QStringLiteral("ConfigName")).toString();
        chooser->addItem(ConfigListEntry(name, rs.value(QStringLiteral("Desc"))));
        if (name == CurrentConfig.ConfigName) {
            CurrentConfig.DisplayName = rs.value(QStringLiteral("DisplayName")).toString();
            CurrentConfig.EditSetName = rs.value(QStringLiteral("EditSetName")).toString();
            chooser->setCurrentIndex(chooser->count() - 1);
            // Counted in the chooser, not in the table: with two entries there beforehand, a match
            // on the first row gives 2.
            selected = chooser->count() - 1;
        }
    }
    if (selected < 0)
        chooser->setCurrentIndex(-1); // a combo box selects its first entry by itself
    return selected;
}
