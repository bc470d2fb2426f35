#pragma once
// "Save Configuration As": asks for the name the configuration is saved
// under, refuses an empty name and names with "*" or "-", and asks before
// another stored configuration is replaced. OK hands the name back in
// CurrentConfig.ConfigName; Cancel, Esc and the close box hand back "".

#include "ConfigListDialog.h"

class frmSaveConfig : public ConfigListDialog
{
    Q_OBJECT
public:
    // shownName: the text of the System Preferences window's configuration chooser.
    frmSaveConfig(QWidget *parent, const QString &shownName);
    QCheckBox *MakeDefault = nullptr; // never shown

protected:
    void cmdOK_Click() override;
    void reject() override;
};
