#include "FieldHelpContexts.h"

#include "frmAbsGrid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <initializer_list>

void SetFieldHelpContexts(frmAbsGrid &form, int itemNumber)
{
    // The property F1 reads on the focused control (or its parents).
    for (QWidget *control : std::initializer_list<QWidget *>{form.msktxtItem, form.lstItems, form.cmdFldOk,
                                                            form.cmdFldCancel, form.cmdFldErase, form.cmdFldHelp})
        control->setProperty("HelpContextID", itemNumber);
}
