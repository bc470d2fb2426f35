/*
 * Each function builds its window on the stack and blocks in exec() until it closes.
 */
#include "EditConfigWindows.h"

#include "frmEdSetCnfg.h"
#include "frmEdSetRslt.h"

void ShowIndividualEditConfig(QWidget *parent)
{
    frmEdSetCnfg window(parent);
    window.exec();
}

void ShowEditActivityReview(QWidget *parent)
{
    frmEdSetRslt window(parent);
    window.exec();
}
