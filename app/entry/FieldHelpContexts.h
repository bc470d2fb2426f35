#pragma once
// F1 on the value panel of the entry window opens the topic of the field
// being entered: the panel's controls carry the field's NAACCR item number
// as their help context id.

class frmAbsGrid;

void SetFieldHelpContexts(frmAbsGrid &form, int itemNumber);
