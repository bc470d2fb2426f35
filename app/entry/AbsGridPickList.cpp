// The pick list under the value box: the current field's codes, its county
// list or hints, the search that follows the typed text, and the clicks
// that take a code.

#include "frmAbsGrid.h"

#include "CountyList.h"
#include "HLFlexGrid.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "FieldPrompting.h"
#include "Recordset.h"
#include "Catalog.h"
#include "Subsystems.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int CountyAtDxItem = 90, CountyCurrentItem = 1840;
constexpr int AgeItem = 230, CurrStreetItem = 2350, FollowUpStreetItem = 2392;
constexpr int LabelRoom = 15; // room to type the start of a label after a code
const QColor LightYellow(0xFF, 0xFF, 0xC0);
// The help context of a control: the field's item number, read by F1.
constexpr const char *HelpContextProperty = "HelpContextID";

} // namespace

// Gives the list its background and weight. The plain background comes from the window's palette,
// not the list's, so the list then blends into the form. The look stays until the next call, so a
// field type that needs another one must set it itself.
void frmAbsGrid::setListLook(bool highlighted, bool bold)
{
    QPalette p = lstItems->palette();
    p.setColor(QPalette::Base, highlighted ? LightYellow : palette().color(QPalette::Window));
    lstItems->setPalette(p);
    QFont f = lstItems->font();
    f.setBold(bold);
    lstItems->setFont(f);
}

// Refills the list for the current field according to CurFieldType: F for lookups and counties, T
// for a code table, M for hints, S or blank for no choice. It also sets how many characters the
// value box takes, so the CurField members must already describe the new field when it runs.
void frmAbsGrid::LoadListRtn()
{
    for (QWidget *w : std::initializer_list<QWidget *>{msktxtItem, lstItems, cmdFldOk, cmdFldCancel, cmdFldErase,
                                                       cmdFldHelp})
        w->setProperty(HelpContextProperty, CurItemNo);
    CodeLookups &lookups = subsystems::lookups();
    const bool isDate = CurFieldJustification.toUpper() == QLatin1String("D");
    // A date gets two characters more than its stored length: a length of 8 allows 10.
    if (isDate)
        msktxtItem->setMaxLength(CurFieldLength + 2);
    else if (CurFieldLength <= 64)
        msktxtItem->setMaxLength(CurFieldLength);
    msktxtItem->setSelection(0, 0);
    lookups.HideLookupForms();

    // Holds until the method returns, the early returns included, so neither clear nor
    // setCurrentRow below emits the list's signals.
    const QSignalBlocker quiet(lstItems); // filling is not a click
    const bool countyField =
        CurFieldType == QLatin1String("F") && ParsePromptSpec(CurFieldPromptIndex).name == QLatin1String("COUNTY");
    if (!countyField)
        ForgetCountyNotice();
    // Ends here because these fields are computed, not chosen. The test on CSCalculationPref is
    // the one the F5 key makes before it computes, so the hint appears only when the key will act
    // on it.
    if (lookups.IsCsDerivedItem(CurItemNo) && CSCalculationPref > 0) {
        lstItems->clear();
        lstItems->addItem(QStringLiteral("Press F5 to calculate collaborative staging derived fields"));
        return;
    }
    bool ageHintOnly = true; // step 9 decides whether the age hint may follow
    auto noChoice = [&] {
        setListLook(false, false);
        lstItems->clear();
        lstItems->addItem(TextByNumber(390));
    };
    if (CurFieldType == QLatin1String("F")) {
        setListLook(false, false);
        if (countyField) {
            // The notice's box took the focus away; typing goes on in the value box.
            if (LoadCountyList(lstItems) == CountyListNotice::NoCountiesOfState && !CurFieldProtected)
                msktxtItem->setFocus();
            msktxtItem->setMaxLength(CurFieldLength + LabelRoom);
        } else {
            lstItems->clear();
            lstItems->addItem(TextByNumber(423));
        }
    } else if (CurFieldType == QLatin1String("T")) {
        setListLook(false, false);
        lstItems->clear();
        // LocatePromptTable comes first: the prompt calls after it read the table it found. A
        // missing table and an empty one both end in the no-choice line.
        if (lookups.LocatePromptTable(CurItemNo) <= 0 || lookups.PromptCount() <= 0) {
            lstItems->addItem(TextByNumber(390));
            ageHintOnly = false;
        } else {
            const QString stored = CurFieldOldValue.trimmed();
            // List row k stands for prompt first + k. With first at 40, row 2 is prompt 42.
            // searchPickList relies on the same match, so no extra line may be put among the
            // codes.
            const int first = lookups.PromptFirst();
            int selected = -1;
            for (int k = 0; k < lookups.PromptCount(); ++k) {
                const QString code = lookups.PromptCode(first + k).trimmed();
                // Blank, code, tab, label. lstItems_Click cuts at the tab to get the code, and a
                // line without a tab counts as a hint.
                lstItems->addItem(QLatin1Char(' ') + code + QLatin1Char('\t') + lookups.PromptLabel(first + k));
                if (selected < 0 && code == stored)
                    selected = k;
            }
            // With no code equal to the stored value, selected is still -1 and the list is left
            // without a current row.
            lstItems->setCurrentRow(selected);
            if (lstItems->count() > 1)
                msktxtItem->setMaxLength(CurFieldLength + LabelRoom);
        }
    } else if (CurFieldType == QLatin1String("M")) {
        lstItems->clear();
        QStringList hints;
        // Without a Messages table hints stays empty, and the field is treated as one with no
        // choice list.
        if (db::tableExists(ControlConnection, QStringLiteral("Messages"))) {
            db::Recordset rows;
            rows.OpenWith(QStringLiteral("SELECT Message, Mensaje FROM Messages WHERE MsgID = ? ORDER BY MsgSeq"),
                          {CurFieldPromptIndex}, ControlConnection, db::adOpenStatic, db::adLockReadOnly);
            for (; !rows.EOF_(); rows.MoveNext()) {
                const QVariant text = rows.value(LanguageID == 1034 ? QStringLiteral("Mensaje") : QStringLiteral("Message"));
                // A null text is kept as a null string: it counts as a row, so the note is shown,
                // but the loop below adds no line for it.
                hints << (text.isNull() ? QString() : text.toString());
            }
        }
        if (hints.isEmpty()) {
            noChoice();
            ageHintOnly = false;
        } else {
            setListLook(true, true);
            lstItems->addItem(QStringLiteral("    NOTE:  No Choice List for This Field, but some available values to "
                                             "enter or additional helpful hints."));
            for (const QString &hint : hints)
                if (!hint.isNull())
                    lstItems->addItem(hint);
            if (CopyDxPref && (CurItemNo == CurrStreetItem || CurItemNo == FollowUpStreetItem)) {
                lstItems->clear();
                lstItems->addItem(CurItemNo == CurrStreetItem
                                      ? QStringLiteral("Press F5 to copy all Dx address fields to Curr address fields.")
                                      : QStringLiteral("Press F5 to copy all Dx address fields to FUPCont address fields."));
                // Takes back just the yellow that setListLook put on; the bold type stays for the
                // F5 hint.
                QPalette p = lstItems->palette();
                p.setColor(QPalette::Base, palette().color(QPalette::Window));
                lstItems->setPalette(p);
            }
        }
    } else if (CurFieldType == QLatin1String("S") || CurFieldType.trimmed().isEmpty()) {
        noChoice();
        ageHintOnly = false;
    }
    if (ageHintOnly) {
        // A field with a list or hints but no stored value stops here, so its list is not replaced
        // by the age line below. The no-choice branches clear ageHintOnly and pass this test by.
        if (CurFieldOldValue.isEmpty() || lstItems->count() == 0)
            return;
        if (CurFieldType == QLatin1String("T") && lstItems->count() > 1)
            msktxtItem->setMaxLength(CurFieldLength + LabelRoom);
        lstItems->update();
    }
    if (CurItemNo == AgeItem && AutoFillAgePref == 2) {
        lstItems->clear();
        lstItems->addItem(TextByNumber(433));
    }
}

// Moves the list to the first line whose code or label starts with the typed text, ignoring case.
// If nothing matches, the current row is cleared; empty text leaves it as it was.
void frmAbsGrid::searchPickList(const QString &text)
{
    const QString typed = text.toUpper();
    if (typed.isEmpty() || lstItems->count() == 0 || !CurrentLayout || CurFieldIndex < 1)
        return;
    const QString kind = CurrentLayout->FieldType(CurFieldIndex).left(1).toUpper();
    CodeLookups &lookups = subsystems::lookups();
    if (kind == QLatin1String("T") && lookups.PromptCount() > 0) {
        int found = -1;
        const int first = lookups.PromptFirst();
        for (int k = 0; k < lookups.PromptCount() && found < 0; ++k)
            if (lookups.PromptCode(first + k).toUpper().startsWith(typed)
                || lookups.PromptLabel(first + k).toUpper().startsWith(typed))
                found = k;
        lstItems->setCurrentRow(found);
    }
    if (kind == QLatin1String("H") || GridItemNo == CountyAtDxItem || GridItemNo == CountyCurrentItem) {
        int found = -1;
        for (int r = 0; r < lstItems->count() && found < 0; ++r) {
            // County lines are searched as they stand in the list. " 001", a tab and "Adams" is
            // found by "00" through the trimmed line and by "ad" through the label after the tab.
            const QString line = lstItems->item(r)->text().toUpper().trimmed();
            const int tab = line.indexOf(QLatin1Char('\t'));
            const QString label = tab < 0 ? QString() : line.mid(tab + 1).trimmed().remove(QLatin1Char('\t'));
            if ((tab >= 0 && label.startsWith(typed)) || line.startsWith(typed))
                found = r;
        }
        lstItems->setCurrentRow(found);
    }
}

void frmAbsGrid::lstItems_Click()
{
    if (CurFieldProtected)
        return;
    const QListWidgetItem *line = lstItems->currentItem();
    const int tab = line ? line->text().indexOf(QLatin1Char('\t')) : -1;
    if (tab < 0)
        return;
    // The value box is written only when the list itself has the focus. A row that searchPickList
    // selects while the user types therefore does not overwrite the typed text.
    if (focusWidget() == lstItems) {
        CurFieldValue = line->text().left(tab);
        msktxtItem->setText(CurFieldValue.trimmed());
    }
    lstItems->update();
    grdAbstract->Refresh();
}

void frmAbsGrid::lstItems_DblClick()
{
    // The order counts: the click puts the code in the value box before OK is run, and PrepTxtItem
    // follows last.
    lstItems_Click();
    cmdFldOk_Click();
    PrepTxtItem();
}

void frmAbsGrid::cmdFldHelp_Click()
{
    const int item = CurItemNo;
    NextHelpTopic = CurItemNo;
    const QString lookupTopic = subsystems::lookups().VisibleLookupHelpTopic();
    bool isNumber = false;
    const int topic = lookupTopic.trimmed().toInt(&isNumber);
    // The field's item number is the default topic. It gives way to the visible lookup's topic
    // only if that text is a number; an empty one fails the conversion and leaves the default.
    if (isNumber)
        NextHelpTopic = topic;
    subsystems::desktop().ShowHelpContext(NextHelpTopic);
    // Puts the item number back as it was on entry, whatever the calls in between did to it.
    CurItemNo = item;
}
