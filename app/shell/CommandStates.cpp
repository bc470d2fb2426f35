#include "CommandStates.h"

#include "frmTavrin.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>

namespace {

// Menu item and toolbar button of one command. cmdEdits stays apart: it and
// its menu item mnuEditsCurr stay enabled and report themselves when no
// abstract is open.
const struct {
    const char *item;
    const char *button;
} pairs[] = {
    {"mnuNewAbstract", "cmdNewAbs"},   {"mnuOpenAbstract", "cmdOpenAbs"}, {"mnuCopyAbstract", "cmdAbsCopy"},
    {"mnuClose", "cmdClose"},          {"mnuSaveAbstract", "cmdSaveAbs"}, {"mnuExport", "cmdExport"},
    {"mnuImport", "cmdImport"},        {"mnuAbsPrint", "cmdAbsPrint"},    {"mnuRegQuery", "cmdRegQuery"},
    {"mnuDocQuery", "cmdDocQuery"},
};

// The button's own state: disabled by a call, not through a disabled window.
bool ownState(const QWidget *button)
{
    return !button->testAttribute(Qt::WA_Disabled);
}

// Carries a button's enabled state back to its menu item.
class ButtonToItem : public QObject
{
public:
    ButtonToItem(QAbstractButton *button, QAction *item)
        : QObject(button)
        , m_item(item)
    {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            const bool enabled = ownState(static_cast<QWidget *>(watched));
            if (m_item->isEnabled() != enabled)
                m_item->setEnabled(enabled);
        }
        return false;
    }

private:
    QAction *m_item;
};

} // namespace

void LinkCommandStates(frmTavrin *window)
{
    for (const auto &pair : pairs) {
        QAction *item = window->MenuItem(QLatin1String(pair.item));
        auto *button = window->findChild<QAbstractButton *>(QLatin1String(pair.button));
        if (!item || !button)
            continue;
        button->setEnabled(item->isEnabled());
        QObject::connect(item, &QAction::changed, button, [item, button] {
            if (ownState(button) != item->isEnabled())
                button->setEnabled(item->isEnabled());
        });
        new ButtonToItem(button, item);
    }
}
