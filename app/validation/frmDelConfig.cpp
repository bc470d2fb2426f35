/*
 * Asks for a stored configuration by name and deletes it through RemoveConfig. The dialog closes
 * only after a removal that did not fail; an unlisted name, a refusal or a failure leaves it open
 * for another try.
 */
#include "frmDelConfig.h"

#include "ConfigStore.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QLineEdit>
#include <QPushButton>

frmDelConfig::frmDelConfig(QWidget *parent) : ConfigListDialog(parent)
{
    setObjectName(QStringLiteral("frmDelConfig"));
    setWindowTitle(TextByNumber(274));
    cmdOK->setText(TextByNumber(222));
    FillList();
    ConfigName->setText(CurrentConfig.ConfigName);
}

void frmDelConfig::cmdOK_Click()
{
    const QString name = ConfigName->text();
    // A negative position means the typed name is not in the list.
    if (ListedAt(name) < 0) {
        MsgBox(name + QLatin1Char('\n') + TextByNumber(804), MsgStyle::Exclamation, windowTitle());
        return;
    }
    QString question = name + QStringLiteral("\n\n");
    // The question gets an extra line when the name is that of the loaded configuration.
    if (name == CurrentConfig.ConfigName)
        question += TextByNumber(805) + QLatin1Char('\n');
    question += TextByNumber(806);
    if (MsgBox(question, MsgStyle::YesNo | MsgStyle::Exclamation, windowTitle()) != MsgAnswer::Yes)
        return;
    const RemoveResult result = RemoveConfig(name);
    if (result == RemoveResult::Failed)
        return; // reported; nothing was deleted
    // A missing row is reported but still closes the dialog, unlike a failure.
    if (result == RemoveResult::NoRow)
        MsgBox(TextByNumber(811) + QLatin1Char(' ') + name + TextByNumber(590), MsgStyle::Exclamation,
               TextByNumber(274));
    accept();
}
