#include "frmSaveConfig.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QCheckBox>
#include <QLineEdit>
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
    if (name != CurrentConfig.ConfigName && ListedAt(name) >= 0) {
        const QString question = name + QLatin1Char('\n') + TextByNumber(1203) + QLatin1Char('\n') + TextByNumber(1204);
        if (MsgBox(question, MsgStyle::YesNo | MsgStyle::Exclamation, windowTitle()) != MsgAnswer::Yes)
            return;
    }
    CurrentConfig.IsDefault = MakeDefault->isChecked();
    CurrentConfig.ConfigName = name;
    accept();
}

void frmSaveConfig::reject()
{
    CurrentConfig.ConfigName.clear();
    QDialog::reject();
}
