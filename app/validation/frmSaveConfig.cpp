#include "frmSaveConfig.h"

#include "ConfigStore.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSaveConfig::frmSaveConfig(QWidget *parent, const QString &shownName) : ConfigListDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveConfig"));
    setWindowTitle(TextByNumber(278));
    cmdOK->setText(TextByNumber(268));
    MakeDefault = new QCheckBox(TextByNumber(279), this);
    MakeDefault->setObjectName(QStringLiteral("MakeDefault"));
    MakeDefault->setChecked(CurrentConfig.IsDefault);
    MakeDefault->hide();
    FillList();
    ConfigName->setText(shownName);
}

void frmSaveConfig::cmdOK_Click()
{
    const QString name = ConfigName->text();
    const auto refuse = [this](const QString &text) { MsgBox(text, MsgStyle::Exclamation, windowTitle()); };
    if (name.isEmpty())
        return refuse(TextByNumber(1201));
    if (name.contains(QLatin1Char('*')))
        return refuse(TextByNumber(1202));
    if (name.contains(QLatin1Char('-')))
        return refuse(QStringLiteral("Configuration name cannot contain a dash(-)."));
    // Compared as the store compares names: another letter case of a stored
    // name would replace that configuration, so it asks as well; the
    // question names the configuration that would be replaced.
    const int stored = StoredAs(name);
    QString handedBack = name;
    if (stored >= 0 && !SameStoredConfigName(name, CurrentConfig.ConfigName)) {
        const QString replaced = NameOfEntry(Configs->item(stored)->text());
        const QString question =
            replaced + QLatin1Char('\n') + TextByNumber(1203) + QLatin1Char('\n') + TextByNumber(1204);
        if (MsgBox(question, MsgStyle::YesNo | MsgStyle::Exclamation, windowTitle()) != MsgAnswer::Yes)
            return;
        handedBack = replaced; // the stored row keeps its name: the caption shows it
    }
    CurrentConfig.IsDefault = MakeDefault->isChecked();
    CurrentConfig.ConfigName = handedBack;
    accept();
}

void frmSaveConfig::reject()
{
    CurrentConfig.ConfigName.clear();
    QDialog::reject();
}
