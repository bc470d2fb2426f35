// The value panel: the value box with its mask and key filter, and the one
// path by which every value is accepted (typed, picked, or handed over by a
// lookup window), with Cancel and Erase beside it.

#include "frmAbsGrid.h"

#include "AgeAtDiagnosis.h"
#include "DateForms.h"
#include "DateMask.h"
#include "HLFlexGrid.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "ValueKeys.h"
#include "VisualRoutines.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Each 0 takes an optional digit and "_" shows an open place. PrepTxtItem sets the mask from its
// own copy of this string, and HasDateMask compares the two in full, so both must stay identical.
const QString DateMask = QStringLiteral("00/00/0000;_");
constexpr int EditBufferLength = 100;
constexpr int AgeItem = 230, BirthDateItem = 240, DxDateItem = 390;
constexpr int CountyAtDxItem = 90, CountyCurrentItem = 1840;
constexpr int PrimarySiteItem = 400, HistologyIcdO3Item = 522;

void fieldValueError(const QString &text)
{
    MsgBox(text, MsgStyle::Exclamation, TextByNumber(387));
}

// Gives exactly 100 characters: "12" gets 98 blanks after it, and a value of 130 characters loses
// its last 30.
QString editBuffer(const QString &value) { return value.leftJustified(EditBufferLength, QLatin1Char(' '), true); }

} // namespace

// To be called once for a window: a second call would connect each handler again, and one press of
// OK would then accept twice.
void frmAbsGrid::connectValuePanel()
{
    connect(cmdFldOk, &QPushButton::clicked, this, [this] { cmdFldOk_Click(); });
    connect(cmdFldCancel, &QPushButton::clicked, this, [this] { cmdFldCancel_Click(); });
    connect(cmdFldErase, &QPushButton::clicked, this, [this] { cmdFldErase_Click(); });
    connect(msktxtItem, &QLineEdit::textChanged, this, [this] { msktxtItem_Change(); });
    connect(txtItem, &QLineEdit::textChanged, this, [this] {
        if (focusWidget() == txtItem)
            searchPickList(ValueBoxText());
    });
    connect(lstItems, &QListWidget::currentRowChanged, this, [this] { lstItems_Click(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { lstItems_DblClick(); });
    connect(cmdFldHelp, &QPushButton::clicked, this, [this] { cmdFldHelp_Click(); });
    connect(tabMainText, &QTabWidget::currentChanged, this, [this] { tabMainText_Click(); });
    connect(lstTextItems, &QListWidget::currentRowChanged, this, [this] { lstTextItems_Click(); });
    connect(txtAllText, &QTextEdit::textChanged, this, [this] { txtAllText_Change(); });
    connect(cmbSections, &QComboBox::currentIndexChanged, this, [this] {
        // The flag tells selectFieldSection, reached when the handler selects a field again, not
        // to start cmbSections_Click a second time.
        m_inSectionClick = true;
        cmbSections_Click();
        m_inSectionClick = false;
    });
    // Unlike currentIndexChanged, activated is not sent when code sets the index, so it marks a
    // choice made by the user.
    connect(cmbSections, &QComboBox::activated, this, [this] { SectionPickByUser = true; });
    // The user's choice only: filling the list at load selects nothing here.
    connect(cmbConfig, &QComboBox::activated, this, [this] { cmbConfig_Click(); });
}

bool frmAbsGrid::HasDateMask() const { return msktxtItem->inputMask() == DateMask; }

// Under the mask, text() drops the open places: a date without its day would read "01//2020"
// instead of "01/__/2020". The displayed form keeps each part in its position, and it is the form
// cmdFldOk_Click compares with EmptyDateMask.
QString frmAbsGrid::ValueBoxText() const
{
    return HasDateMask() ? msktxtItem->displayText() : msktxtItem->text();
}

void frmAbsGrid::focusValueBoxOrOk()
{
    if (msktxtItem->isEnabled())
        msktxtItem->setFocus();
    else
        cmdFldOk->setFocus();
}

// Returns the key to insert, or 0 to drop it. Letters are raised to upper case before the test, so
// "a" (97) is tested and returned as "A" (65). Enter accepts the value and inserts nothing.
int frmAbsGrid::msktxtItem_KeyPress(int keyAscii)
{
    const int key = QChar(keyAscii).toUpper().unicode();
    if (key == '\r') {
        cmdFldOk_Click();
        return 0;
    }
    return ValidKeyStroke(key, CurItemNo) ? key : 0;
}

void frmAbsGrid::msktxtItem_Change()
{
    // Only typing moves the pick list. Text set by code while the focus is elsewhere must not
    // change the selected line, since a coded field takes its value from that line.
    if (focusWidget() == msktxtItem)
        searchPickList(ValueBoxText());
    AbstractSaved = false;
}

// Accepts the box's value in steps: take the code from the pick list, pad or test the value, run
// the edits, then store it in layout, grid and recovery file. A refusal returns before the store,
// so the old value stays. An unchanged value skips all this and just moves on to the next row.
void frmAbsGrid::cmdFldOk_Click()
{
    if (!CurrentLayout || CurFieldIndex < 1 || CurFieldIndex > CurrentLayout->FieldsCount())
        return; // no current field yet
    hl::NAACCRLayout &fields = *CurrentLayout;
    CurFieldValue = TrimBlanks(ValueBoxText());
    // Kept for the refusal message, as CurFieldValue may be replaced below.
    const QString typed = CurFieldValue;
    // The free text has its own way of being stored, in txtAllText_LostFocus.
    if (focusWidget() == txtAllText)
        return;
    // Set when an edit fails; it keeps the current row from moving on at the end.
    bool out = false;
    if (CurFieldValue != CurFieldOldValue) {
        CodeLookups &lookups = subsystems::lookups();
        if (lookups.IsCsInputItem(CurItemNo) || lookups.IsCsDerivedItem(CurItemNo))
            CSInputChanged = true;
        if (CurItemNo == PrimarySiteItem || CurItemNo == HistologyIcdO3Item)
            SiteHistologyChanged = true;

        // A coded field takes the code of the pick-list line the search
        // selected, whatever was typed.
        if (!CurFieldValue.isEmpty() && CurFieldValue != EmptyDateMask) {
            grdAbstract->setCol(1);
            if (CurFieldType == QLatin1String("T") || GridItemNo == CountyCurrentItem
                || GridItemNo == CountyAtDxItem) {
                const QListWidgetItem *line = lstItems->currentRow() >= 0 ? lstItems->currentItem() : nullptr;
                const QString text = line && line->isSelected() ? line->text() : QString();
                // The code stands before the tab: a line "01", tab, "Name" gives "01". Without a
                // selected line there is no tab, and the value is refused unless
                // CountyListUnavailable lets the typed text through.
                const int tab = text.indexOf(QLatin1Char('\t'));
                if (tab >= 0) {
                    CurFieldValue = text.left(tab);
                    msktxtItem->setText(TrimBlanks(CurFieldValue));
                    CurFieldValue = TrimBlanks(CurFieldValue);
                } else if (!CountyListUnavailable) {
                    fieldValueError(TextByNumber(392) + typed + TextByNumber(393) + QStringLiteral("\n\n")
                                    + TextByNumber(394) + fields.FieldDescription(CurFieldIndex)
                                    + QStringLiteral("'.\n\n") + TextByNumber(395));
                    focusValueBoxOrOk();
                    return;
                }
            }
        }

        if (CurFieldJustification.toUpper() != QLatin1String("D")) {
            CurFieldValue = PadValue(CurFieldValue, CurFieldJustification, CurFieldLength);
            msktxtItem->setText(CurFieldValue);
            if (CurFieldValue.size() > fields.FieldLength(CurFieldIndex))
                CurFieldValue = CurFieldOldValue; // the old value stays, silently
        } else if (CurFieldValue == EmptyDateMask) {
            // The jump passes over the edits and the store, but the age step and the move to the
            // next row still run.
            goto afterStore; // the empty mask stores nothing
        } else {
            CurFieldValue = LaidOutAsDate(CurFieldValue);
            // The result serves only as a verdict: empty means no valid date, and "H" is a second
            // kind of refusal with its own message. What gets stored is CurFieldValue, as
            // LaidOutAsDate returned it.
            const QString stored = ConvertDate(CurFieldValue, QStringLiteral("M"));
            // Refused with or without the mask: after Erase only the empty
            // value passes untested.
            if (stored.isEmpty() && !CurFieldValue.isEmpty()) {
                fieldValueError(TextByNumber(407) + fields.FieldDescription(CurFieldIndex) + QStringLiteral("'."));
                focusValueBoxOrOk();
                return;
            }
            if (stored == QLatin1String("H")) {
                fieldValueError(TextByNumber(408) + fields.FieldDescription(CurFieldIndex) + TextByNumber(409));
                focusValueBoxOrOk();
                return;
            }
        }

        QCoreApplication::processEvents();

        ValidationBridge &bridge = subsystems::validation();
        if (CurrentConfig.RunSingle) {
            const QString buffer = editBuffer(CurFieldValue);
            if (!CurFieldValue.trimmed().isEmpty()) {
                // True means that an edit failed. The engine is then given the old value and
                // nothing is stored, so it agrees with the layout, which was not touched.
                if (bridge.RunFieldEdits(buffer, 0))
                    out = true;
                if (out) {
                    bridge.UpdateEngineField(CurFieldIndex, CurFieldOldValue, 0);
                    msktxtItem->setFocus();
                    return;
                }
            }
            if (CurrentConfig.RunMulti) {
                // A failure here does not refuse the value: it is stored all the same, and only
                // the move to the next row is held back.
                if (bridge.RunFieldEdits(buffer, 4))
                    out = true;
            } else if (CurFieldValue.trimmed().isEmpty())
                bridge.UpdateEngineField(CurFieldIndex, CurFieldValue, 0);
        } else {
            bridge.UpdateEngineField(CurFieldIndex, CurFieldValue, 0);
        }

        SetModified(true);
        fields.setFieldvalue(CurFieldIndex, CurFieldValue);
        // A row of -1 means that the field is not shown in the grid. Otherwise the text goes into
        // column 1, the value column, of the grid's current row.
        if (fields.FieldRow(CurFieldIndex) != -1) {
            grdAbstract->setCol(1);
            grdAbstract->setText(CurFieldValue);
        }
        subsystems::abstracts().RecoveryFileRtn(1);
    }
afterStore:
    if (AutoFillAgePref == 1 && (CurItemNo == BirthDateItem || CurItemNo == AgeItem || CurItemNo == DxDateItem)) {
        // This moves the grid to the age row for GetAgeDXStatus. The move below therefore counts
        // from CurGridRow and not from the grid's own row.
        if (IdxAgeAtDx >= 1 && fields.FieldRow(IdxAgeAtDx) > 0)
            grdAbstract->setRow(fields.FieldRow(IdxAgeAtDx));
        GetAgeDXStatus();
    }
    // From row 5 this selects row 6 as a click would, which loads the next field and its old
    // value. It does not happen on the last row, for a field without a row, or after a failed
    // edit.
    if (CurGridRow < GridRowCount && fields.FieldRow(CurFieldIndex) != -1 && !out) {
        grdAbstract->setRow(CurGridRow + 1);
        grdAbstract_Click();
    }
    lstItems->update();
    grdAbstract->Refresh();
}

void frmAbsGrid::cmdFldCancel_Click()
{
    if (!msktxtItem->isEnabled() || !picitems->isEnabled()) {
        cmdFldOk->setFocus();
        return;
    }
    // An empty old value is put in with the mask off, and the mask is then set again, so the box
    // shows an open date.
    if (HasDateMask() && CurFieldOldValue.isEmpty()) {
        msktxtItem->setInputMask(QString());
        msktxtItem->setText(CurFieldOldValue);
        msktxtItem->setInputMask(DateMask);
    } else {
        msktxtItem->setText(CurFieldOldValue);
    }
    msktxtItem->setFocus();
    msktxtItem->selectAll();
}

void frmAbsGrid::cmdFldErase_Click()
{
    if (!msktxtItem->isEnabled() || !picitems->isEnabled()) {
        cmdFldOk->setFocus();
        return;
    }
    // The mask must go: with it the box would read as EmptyDateMask, which cmdFldOk_Click does not
    // store, and a date could not be emptied. PrepTxtItem sets it again when a date field is next
    // selected.
    if (HasDateMask())
        msktxtItem->setInputMask(QString());
    msktxtItem->setText(QString());
    msktxtItem->setFocus();
}
