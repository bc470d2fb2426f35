/*
 * Builds the selected cases window and turns its boxes into a query, a list and two reports. A
 * retrieve copies the boxes into a SelectedCasesCriteria and lets BuildSelectedCasesQuery accept
 * or refuse it; an accepted query leaves its parts in SqlText, SqlTextValues and SearchSql and
 * then fills the list. Both report buttons go through runPreview, which needs a filled list and
 * hands the report just the list's sort column and direction.
 */
#include "frmRptSearch.h"
#include "HelpButton.h"

#include "CriterionBoxes.h"
#include "JetVal.h"
#include "ListingQuery.h"
#include "ListingReports.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"
#include "SelectedCasesList.h"
#include "SelectedCasesQuery.h"
#include "SelectedCasesReport.h"
#include "SharedRecordset.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10270;

} // namespace

frmRptSearch::frmRptSearch(QWidget *parent)
    : SearchWindow("frmRptSearch", ToolWindow, 11880, 7875, parent)
{

    auto *options = Named(new QGroupBox(this), "fraOptions");
    auto *optionRow = new QHBoxLayout(options);
    // The callback reads txtNamex when it runs, not here, where the box does not exist yet. No
    // option may be chosen before the boxes are made, which is why the first one is checked near
    // the end of the constructor.
    MakeCompletionOptions(optAll, options, optionRow, [this] { txtNamex->setFocus(); });
    optionRow->addSpacing(12);
    for (int i = 0; i < 3; ++i) {
        chkIncomplete[i] = new QCheckBox(options);
        chkIncomplete[i]->setObjectName(QStringLiteral("chkIncomplete(%1)").arg(i));
        optionRow->addWidget(chkIncomplete[i]);
        connect(chkIncomplete[i], &QCheckBox::toggled, this, [this, i](bool set) { setIncompleteKind(i, set); });
    }
    optionRow->addStretch();
    // The kinds narrow "Incomplete abstracts only" and count only with it.
    connect(optAll[2], &QRadioButton::toggled, this, [this](bool on) {
        // cmdRetrieve_Click reads the kinds without looking at the option, so a tick left behind
        // here would still reach the criteria.
        for (QCheckBox *kind : chkIncomplete) {
            if (!on)
                kind->setChecked(false);
            kind->setEnabled(on);
        }
    });

    auto *fraDetail = Named(new QGroupBox(this), "fraDetail");
    txtNamex = EntryBox(fraDetail, "txtNamex");
    txtMedRec = EntryBox(fraDetail, "txtMedRec", 14);
    txtSSN = EntryBox(fraDetail, "txtSSN", 14);
    txtCaseId = EntryBox(fraDetail, "txtCaseId", 20);
    txtCaseId2 = EntryBox(fraDetail, "txtCaseId2", 10);
    // The ids are typed whole into txtCaseId, such as 1,3,5-8,12, so the second id box stays
    // hidden and its text does not enter the criteria.
    txtCaseId2->hide();
    txtHosp = EntryBox(fraDetail, "txtHosp");
    txtDOB = EntryBox(fraDetail, "txtDOB");
    chkNamex = HiddenFlag(fraDetail, "chkNamex", TextByNumber(89));
    chkSSN = HiddenFlag(fraDetail, "chkSSN", TextByNumber(146));
    chkCaseID = HiddenFlag(fraDetail, "chkCaseID", TextByNumber(1802));
    chkDOB = HiddenFlag(fraDetail, "chkDOB", TextByNumber(149));
    chkHosp = HiddenFlag(fraDetail, "chkHosp", TextByNumber(171));

    // Pairs an entry box with its mark, the check box that cmdRetrieve_Click reads to see whether
    // the entry counts. txtCaseId2 and txtMedRec have no mark and pass null.
    boxes()->add(txtNamex, chkNamex);
    boxes()->add(txtSSN, chkSSN, CriterionBoxes::NumericKeys);
    boxes()->add(txtCaseId, chkCaseID);
    boxes()->add(txtCaseId2, nullptr, CriterionBoxes::NumericKeys);
    boxes()->add(txtDOB, chkDOB, CriterionBoxes::AnyKeys, true);
    boxes()->add(txtHosp, chkHosp);
    boxes()->add(txtMedRec, nullptr);

    LayOutAbstractCriteria(fraDetail, txtNamex, TextByNumber(319) + TextByNumber(85), txtMedRec, txtSSN, txtCaseId,
                           QStringLiteral("Range example: 1,3,5-8,12 (up to 20 characters)"), txtHosp, txtDOB);

    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdOk = Button(TextByNumber(1859), "cmdOk", this);
    cmdPrintList = Button(TextByNumber(2663), "cmdPrintList", this);
    cmdPrintList->setToolTip(TextByNumber(2664));
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    cmdHelp->setToolTip(TextByNumber(42));
    lblQueryStatus = StatusLabel(this);
    QGridLayout *buttons = commandColumn({{cmdRetrieve, cmdHelp}, {cmdOk, cmdCancel}, {cmdPrintList, nullptr}},
                                         Named(new QLabel(TextByNumber(90), this), "Label9"));

    // The first heading click sorts descending (the rows come ascending).
    lstResults = new SortingList(this, Qt::DescendingOrder);
    arrange(fraDetail, buttons, lstResults)->insertWidget(0, options);

    connectCommands();
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdPrintList, &QPushButton::clicked, this, [this] { cmdPrintList_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });

    LoadFormTexts();
    optAll[0]->setChecked(true);
    // Checking the first option need not toggle optAll[2], so its handler cannot be relied on to
    // disable the kinds at the start.
    for (QCheckBox *kind : chkIncomplete)
        kind->setEnabled(false);
    showHeadings();
    CentreOnScreen(this);
}

void frmRptSearch::LoadFormTexts()
{
    setWindowTitle(TextByNumber(318));
    optAll[0]->setText(TextByNumber(1837));
    optAll[1]->setText(TextByNumber(1838));
    optAll[2]->setText(TextByNumber(1839));
    // The kinds take the consecutive texts 2660 to 2662, so the order of chkIncomplete must match
    // the order of those texts.
    for (int i = 0; i < 3; ++i)
        chkIncomplete[i]->setText(TextByNumber(2660 + i));
    // The result is used directly, so the group box must exist under this object name before
    // LoadFormTexts runs.
    findChild<QGroupBox *>(QStringLiteral("fraDetail"))->setTitle(TextByNumber(1786));
    SetSearchDateMask(txtDOB);
}

void frmRptSearch::Form_Activate()
{
    // txtSSN and chkSSN are missing from these lists on purpose of the rule in the header: the
    // person id survives a reset.
    clearCriteria({txtNamex, txtCaseId, txtHosp, txtMedRec, txtDOB}, {chkNamex, chkCaseID, chkDOB, chkHosp});
    optAll[0]->setChecked(true);
}

// Keeps at most one kind ticked by clearing the other two. With kind 0 ticked, ticking kind 2
// unchecks 0, whose toggled signal comes back here with set false and returns at once, so the
// calls do not go round in circles and the focus moves once.
void frmRptSearch::setIncompleteKind(int index, bool set)
{
    if (!set)
        return;
    for (int i = 0; i < 3; ++i)
        if (i != index)
            chkIncomplete[i]->setChecked(false);
    txtNamex->setFocus();
}

void frmRptSearch::showHeadings()
{
    lstResults->setHeadings(SelectedCasesHeadings(), SelectedCasesWidths());
    lstResults->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

int frmRptSearch::sortColumn() const
{
    // An unsorted list answers column 0, and sortDescending then answers false, so a report run
    // before any heading click gets column 0 ascending.
    return lstResults->isSorted() ? lstResults->sortedColumn() : 0;
}

bool frmRptSearch::sortDescending() const
{
    return lstResults->isSorted() && lstResults->order() == Qt::DescendingOrder;
}

void frmRptSearch::cmdRetrieve_Click()
{
    lblQueryStatus->setText(TextByNumber(690));
    // Emptied before the criteria are judged, so a refused search leaves no list SQL behind.
    SearchSql.clear();
    showHeadings();

    // The name and hospital rules show their result in the box, also when
    // the id list is refused afterwards.
    if (chkNamex->isChecked())
        txtNamex->setText(AsteriskRule(txtNamex->text()));
    if (chkHosp->isChecked())
        txtHosp->setText(HospitalRule(txtHosp->text()));

    SelectedCasesCriteria c;
    // The number is the index of the chosen option, with 0 as the fallback. "Incomplete abstracts
    // only" with the third kind ticked gives completion 2 and incompleteKind 2.
    c.completion = optAll[1]->isChecked() ? 1 : optAll[2]->isChecked() ? 2 : 0;
    // Since setIncompleteKind allows one tick at most, the loop stores that index; with none
    // ticked, incompleteKind keeps its default.
    for (int i = 0; i < 3; ++i)
        if (chkIncomplete[i]->isChecked())
            c.incompleteKind = i;
    c.name = chkNamex->isChecked();
    c.nameText = txtNamex->text();
    c.ssn = chkSSN->isChecked();
    c.ssnText = txtSSN->text();
    c.caseId = chkCaseID->isChecked();
    c.idText = txtCaseId->text();
    c.dob = chkDOB->isChecked();
    c.dobText = MaskedText(txtDOB);
    c.hosp = chkHosp->isChecked();
    c.hospText = txtHosp->text();
    c.medRecText = txtMedRec->text();
    c.usePID = PersonIdColumn() == QLatin1String("PID");
    c.languageId = LanguageID;
    const SelectedCasesQuery query = BuildSelectedCasesQuery(c);
    if (!query.accepted) {
        MsgBox(query.refusal, MsgStyle::OKOnly, query.refusalTitle);
        return;
    }
    SqlText = query.condition;
    SqlTextValues = query.values;
    SearchSql = query.listSql;

    // The refill brings the rows in the query's order; resort puts a non-empty result back into
    // the list's own sort.
    if (FillListFromQuery(*lstResults, *lblQueryStatus, query.listSql, query.values, SelectedCasesRow) > 0)
        lstResults->resort();
}

// Shared by both report commands, which differ just in the function they pass. Returns false when
// the list is empty or when run reports that nothing was shown; in both cases the criteria stay as
// typed, because Form_Activate empties them only after a shown preview.
bool frmRptSearch::runPreview(bool (*run)(int, bool))
{
    if (lstResults->topLevelItemCount() == 0) {
        MsgBox(TextByNumber(1159), MsgStyle::Critical, TextByNumber(100));
        return false;
    }
    const bool shown = run(sortColumn(), sortDescending());
    // The window becomes active again when the preview over it closes.
    if (shown)
        Form_Activate();
    return shown;
}

void frmRptSearch::cmdOk_Click()
{
    runPreview(&RunSelectedCasesReport);
}

void frmRptSearch::cmdPrintList_Click()
{
    runPreview(&RunSelectedCasesListing);
}
