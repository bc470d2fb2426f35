#pragma once
// "Remove Configuration": deletes one stored configuration, its row and
// its per-edit exceptions together, after a question; the loaded
// configuration may be removed too (it then reads "Untitled").

#include "ConfigListDialog.h"

class frmDelConfig : public ConfigListDialog
{
    Q_OBJECT
public:
    explicit frmDelConfig(QWidget *parent);

protected:
    void cmdOK_Click() override;
};
