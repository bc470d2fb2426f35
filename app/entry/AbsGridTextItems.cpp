// The free-text items: the three text tabs, the list of the chosen tab's
// items ("*" marks one that holds text), the text box and how much of the
// item's length it uses. A changed text is stored when the box is left.

#include "frmAbsGrid.h"

#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "TextItemTable.h"
#include "VisualRoutines.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <cmath>

namespace {

// The first text item of the layout with that item number, -1 when none.
int textFieldIndex(int item)
{
    // Layout fields are numbered from 1, so a found index is above 0. A missing layout gives the
    // same -1 as an item the layout lacks, and callers need no test of their own.
    if (!CurrentLayout)
        return -1;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        if (CurrentLayout->FieldType(i).left(1).toUpper() == QLatin1String("X") && CurrentLayout->FieldNumber(i) == item)
            return i;
    return -1;
}

// An item the layout lacks counts as empty. A k above 0 also proves that a layout is loaded, which
// the second half relies on. The value is not trimmed, so blanks alone count as text.
bool holdsText(int item)
{
    const int k = textFieldIndex(item);
    return k > 0 && !CurrentLayout->fieldvalue(k).isEmpty();
}

// The array needs one flag for each of the three tabs, in tab order.
void setTabCaptions(QTabWidget *tabs, const bool filled[3])
{
    for (int t = 0; t < 3; ++t)
        tabs->setTabText(t, TextByNumber(TextTabCaption(t, filled[t])));
}

} // namespace

// Rebuilds the list for the chosen tab. The box is stored first, while CurTextItemNo and
// CurTextListIndex still belong to the old list; once the list is cleared, the "*" could no longer
// be set on the right entry.
void frmAbsGrid::tabMainText_Click()
{
    if (!txtAllText->toPlainText().trimmed().isEmpty())
        txtAllText_LostFocus();
    const int chosen = tabMainText->currentIndex();
    {
        // Without the block, clearing and filling would run lstTextItems_Click on a half-built
        // list.
        const QSignalBlocker quiet(lstTextItems);
        lstTextItems->clear();
        for (const TextItemEntry &entry : TextItemEntries()) {
            if (entry.tab != chosen || textFieldIndex(entry.item) < 0)
                continue; // an item the layout lacks has nothing to show
            auto *line = new QListWidgetItem(TextByNumber(holdsText(entry.item) ? entry.filledText : entry.emptyText),
                                             lstTextItems);
            line->setData(ItemDataRole, entry.item);
        }
    }
    // The flags cover the three tabs, not just the chosen one. They start at false because the
    // loop below can only raise them: one item with text is enough to mark its tab.
    for (bool &filled : TextTabFilled)
        filled = false;
    for (const TextItemEntry &entry : TextItemEntries())
        TextTabFilled[entry.tab] = TextTabFilled[entry.tab] || holdsText(entry.item);
    setTabCaptions(tabMainText, TextTabFilled);
    if (lstTextItems->count() > 0) {
        // setCurrentRow signals only a change of row. When row 0 is current already, the handler
        // has to be called directly or the box would keep the old tab's text.
        if (lstTextItems->currentRow() == 0)
            lstTextItems_Click();
        else
            lstTextItems->setCurrentRow(0);
    }
}

void frmAbsGrid::lstTextItems_Click()
{
    const QListWidgetItem *entry = lstTextItems->currentItem();
    if (!entry)
        return;
    CurTextItemNo = entry->data(ItemDataRole).toInt();
    CurTextListIndex = lstTextItems->currentRow();
    const int k = textFieldIndex(CurTextItemNo);
    if (k > 0) {
        pnlTextPercent->setText(QStringLiteral("0"));
        // The length must be set before the text: setPlainText runs txtAllText_Change, which cuts
        // and measures by CurTextMaxLength.
        CurTextMaxLength = CurrentLayout->FieldLength(k);
        txtAllText->setPlainText(CurrentLayout->fieldvalue(k));
    }
    CurItemNo = CurTextItemNo;
    txtAllText->setProperty("HelpContextID", CurTextItemNo);
    cmdFldHelp->setProperty("HelpContextID", CurTextItemNo);
    // The box takes the focus except while a text is being stored on leaving it, or while a
    // visible frmAuthorize needs the keyboard.
    if (isVisible() && !m_storingText) {
        const QWidget *login = FindLoadedForm(QStringLiteral("frmAuthorize"));
        if (!login || !login->isVisible())
            txtAllText->setFocus();
    }
}

void frmAbsGrid::txtAllText_Change()
{
    QString text = txtAllText->toPlainText();
    // A length of 0 or less means no limit, and the share then reads 0.
    if (CurTextMaxLength > 0 && text.size() > CurTextMaxLength) {
        // The box takes no more than its item's length.
        const QSignalBlocker quiet(txtAllText);
        txtAllText->setPlainText(text.left(CurTextMaxLength));
        // setPlainText puts the cursor at the start, so typing would go on in front of the text
        // without this.
        txtAllText->moveCursor(QTextCursor::End);
        text = txtAllText->toPlainText();
    }
    if (text.isEmpty()) {
        pnlTextPercent->setText(QStringLiteral("0"));
        return;
    }
    // With a length of 200, 25 characters give 12.5 and show as 12, while 75 give 37.5 and show as
    // 38.
    const double percent = CurTextMaxLength > 0 ? double(text.size()) / CurTextMaxLength * 100.0 : 0.0;
    pnlTextPercent->setText(QString::number(std::nearbyint(percent), 'f', 0)); // halves to the even number
    AbstractSaved = false;
}

void frmAbsGrid::txtAllText_LostFocus()
{
    if (!CurrentLayout)
        return;
    int k = -1;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i) {
        if (CurrentLayout->FieldType(i).left(1).toUpper() != QLatin1String("X"))
            continue;
        setTabCaptions(tabMainText, TextTabFilled);
        if (CurrentLayout->FieldNumber(i) == CurTextItemNo) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return;
    const QString text = txtAllText->toPlainText();
    // Leaving the box without a change ends here, so merely looking at an item does not mark the
    // abstract as modified.
    if (CurrentLayout->fieldvalue(k) == text)
        return;
    SetModified(true);
    CurrentLayout->setFieldvalue(k, text);
    subsystems::validation().UpdateEngineField(k, text, 0);
    subsystems::abstracts().RecoveryFileRtn(1);
    if (CurTextListIndex < 0 || CurTextListIndex >= lstTextItems->count())
        return;
    QListWidgetItem *entry = lstTextItems->item(CurTextListIndex);
    // The mark changes only when the text goes from empty to filled or back; an edit of existing
    // text leaves the entry as it is.
    const bool marked = entry->text().startsWith(QLatin1Char('*'));
    if (marked && text.isEmpty())
        entry->setText(entry->text().mid(1));
    else if (!marked && !text.isEmpty())
        entry->setText(QLatin1Char('*') + entry->text());
    // The entry shown again, without pulling the focus back into the box
    // that is being left.
    m_storingText = true;
    lstTextItems_Click();
    m_storingText = false;
}
