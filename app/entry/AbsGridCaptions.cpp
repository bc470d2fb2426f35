// The captions of the data-entry window, in the current language.

#include "frmAbsGrid.h"

#include "MlStringModule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

// Looks up each caption by number when it runs, so a further call after a language change would
// replace the texts.
void frmAbsGrid::LoadCaptions()
{
    const struct {
        QWidget *control;
        int text;
    } captions[] = {
        {cbEditDesc2, 69},    {cbEditHelp2, 68},       {cbMoveErr[0], 1780}, {cbMoveErr[1], 1781},
        {cbReRunEdits[0], 70}, {cbReRunEdits[1], 71},  {chkAbsManHeld, 1785}, {cmdExpand, 64},
        {cmdFldCancel, 269},  {cmdFldErase, 53},       {cmdFldOk, 1779},     {Label1, 56},
        {Label2, 55},         {Label3, 66},            {Label4, 78},         {Label5, 79},
        {lbEditName, 81},     {optAbsComplete, 1783},  {optAbsNotComplete, 1784}, {pnlFldUpdate, 57},
        {pnlSection, 58},     {pnlText, 75},           {SSEdRsltHdr, 67},    {SSPanel10, 59},
        {SSPanel3, 82},       {cmdFldHelp, 54},
    };
    // setProperty finds the property by name at run time, which lets widgets of different classes
    // share one table. cmdFldHelp is in the table too, so its trimmed caption has to be set after
    // this loop.
    for (const auto &caption : captions)
        caption.control->setProperty("text", TextByNumber(caption.text));
    // The field help button's caption opens with blanks that centred it on
    // the original panel; here the button centres it.
    cmdFldHelp->setText(TextByNumber(54).trimmed());
    // A group box shows its title property, not a text, and so stays out of the table.
    SSFrame1->setTitle(TextByNumber(1782));
    pnlEdits->setProperty("caption", TextByNumber(65));
    // The position in the array is the tab index: tab 0 gets text 60, tab 3 gets 63.
    const int tabs[] = {60, 61, 62, 63};
    for (int i = 0; i < 4; ++i)
        tabAbstrEdits->setTabText(i, TextByNumber(tabs[i]));
    tabHelpDesc->setTabText(0, TextByNumber(68));
    tabHelpDesc->setTabText(1, TextByNumber(76));
    const int textTabs[] = {72, 73, 74};
    for (int i = 0; i < 3; ++i)
        tabMainText->setTabText(i, TextByNumber(textTabs[i]));
    // Both boxes start with the same text, which replaces whatever they held.
    txtCorrect->setPlainText(TextByNumber(77));
    txtDescript->setPlainText(TextByNumber(77));
}
