/*
 * Looks up doctors by name or id and, where a choice is wanted, hands one back. Retrieve turns the
 * two boxes and their hidden flags into a query, opens it as the shared recordset and copies the
 * rows into the list. Select reads only that list: it confirms the row, stores its id in
 * CurFieldValue, passes it to the entry screen and then leaves through the cancel command.
 * DoctorQueryActive, read at each activation, decides whether the select button is shown.
 */
#include "frmDocSearch.h"
#include "HelpButton.h"

#include "CriterionBoxes.h"
#include "DoctorSearch.h"
#include "ListingQuery.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"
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
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10225;

} // namespace

frmDocSearch::frmDocSearch(QWidget *parent)
    : SearchWindow("frmDocSearch", ToolWindow, 11880, 6900, parent)
{
    setWindowTitle(TextByNumber(83));

    QLabel *title = TitleBanner(TextByNumber(84), this);

    auto *fraDetail = Named(new QGroupBox(TextByNumber(1786), this), "fraDetail");
    txtNamex = EntryBox(fraDetail, "txtNamex");
    txtCaseId = EntryBox(fraDetail, "txtCaseId", 8);
    auto *fraOptions = Named(new QGroupBox(TextByNumber(1787), this), "fraOptions");
    auto *optionRow = new QHBoxLayout(fraOptions);
    optionRow->addWidget(chkNamex = Named(new QCheckBox(TextByNumber(89), fraOptions), "chkNamex"));
    optionRow->addWidget(chkCaseID = Named(new QCheckBox(TextByNumber(87), fraOptions), "chkCaseID"));
    fraOptions->hide();
    // Pairs each box with its hidden flag. The query is given the flag's state and the text
    // separately, so the flags must exist and be paired although the user never sees them.
    boxes()->add(txtNamex, chkNamex);
    boxes()->add(txtCaseId, chkCaseID);

    auto *detail = new QGridLayout(fraDetail);
    detail->addLayout(BoxColumn(TextByNumber(89), txtNamex, TextByNumber(88) + QStringLiteral("  ") + TextByNumber(85)), 0, 0);
    detail->addLayout(BoxColumn(TextByNumber(87), txtCaseId, TextByNumber(86)), 0, 1);
    detail->setColumnStretch(0, 3);
    detail->setColumnStretch(1, 1);

    pnlSelect = Named(new QWidget(this), "pnlSelect");
    cmdSelect = Button(TextByNumber(1788), "cmdSelect", pnlSelect);
    auto *selectRow = new QHBoxLayout(pnlSelect);
    selectRow->setContentsMargins(0, 0, 0, 0);
    selectRow->addWidget(cmdSelect);
    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    lblQueryStatus = StatusLabel(this);
    QGridLayout *buttons = commandColumn({{cmdRetrieve, cmdHelp}, {pnlSelect, cmdCancel}}, new QLabel(TextByNumber(90)));

    lstResults = new SortingList(this);
    QVBoxLayout *layout = arrange(fraDetail, buttons, lstResults);
    layout->insertWidget(0, title);
    layout->insertWidget(2, fraOptions); // hidden: the criterion flags

    connectCommands();
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    // A double click selects only while frmAbsGrid is loaded or a doctor query is active;
    // otherwise it does nothing, as there is no field to receive the id.
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (IsFormLoaded(QStringLiteral("frmAbsGrid")) || DoctorQueryActive)
            cmdSelect_Click();
    });
    CentreOnScreen(this);
}

void frmDocSearch::Form_Activate()
{
    clearCriteria({txtNamex, txtCaseId}, {chkNamex, chkCaseID});
    // Set again at each activation rather than in the constructor, because DoctorQueryActive can
    // differ from one activation to the next.
    pnlSelect->setVisible(DoctorQueryActive);
    txtNamex->setFocus();
}

void frmDocSearch::cmdRetrieve_Click()
{
    SetHourglassPointer();
    lblQueryStatus->setText(TextByNumber(690));
    SearchSql.clear();
    lstResults->setHeadings(DoctorListHeaders(), DoctorListWidths());
    // The adjusted text is written back into the boxes before the query is built, since the query
    // reads the boxes; the user also sees the criterion that was really used.
    txtNamex->setText(AsteriskRule(txtNamex->text()));
    txtCaseId->setText(AsteriskRule(txtCaseId->text()));

    const SearchQuery query =
        BuildDoctorQuery(chkNamex->isChecked(), txtNamex->text(), chkCaseID->isChecked(), txtCaseId->text());
    SearchSql = query.sql;
    // A query that is not runnable is never sent to the database. It counts as 0 rows and so takes
    // the same early return as a search that finds nothing.
    int n = query.runnable ? OpenSharedRecordset(CatvalsConnection, query.sql, query.params) : 0;
    // Runs before the cap below, so the status shows the full count: with 1500 matches it is given
    // 1500 although only 1000 rows are listed.
    ShowFoundCount(*lblQueryStatus, n, 838);
    if (n == 0) {
        SetDefaultPointer();
        return;
    }
    // Exactly 1000 rows pass without a message; from 1001 on the user is told and n is cut to
    // 1000. The normal pointer is restored while the message box waits, then the hourglass returns
    // for the filling.
    if (n > MostRows) {
        SetDefaultPointer();
        MsgBox(QString::number(n) + TextByNumber(841) + QStringLiteral("\n\n") + TextByNumber(842), MsgStyle::OKOnly,
               TextByNumber(84));
        SetHourglassPointer();
        n = MostRows;
    }
    QList<QTreeWidgetItem *> items;
    // The items are made without a parent and added in one call, which gives the list ownership of
    // them and spares it an update for each row.
    VisitSharedRows(n, [&items](int, const db::Recordset &row) { items << new QTreeWidgetItem(DoctorListRow(row)); });
    lstResults->addTopLevelItems(items);
    lstResults->fitNarrowColumns();
    SetDefaultPointer();
}

void frmDocSearch::cmdSelect_Click()
{
    if (lstResults->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *selected = lstResults->currentItem();
    // In a Qt list the current item need not be selected, so both are tested; otherwise a row that
    // is not highlighted could be taken.
    if (!selected || !selected->isSelected()) {
        MsgBox(TextByNumber(845), MsgStyle::Critical, TextByNumber(846));
        return;
    }
    if (MsgBox(QStringLiteral("You have selected: ") + selected->text(1), MsgStyle::OKCancel,
               QStringLiteral("Select from Doctor ID column"))
        != MsgAnswer::OK)
        return;
    // The confirmation shows column 1, but the value handed back is column 0, trimmed. A change to
    // the column order of DoctorListRow must keep both in step.
    CurFieldValue = selected->text(0).trimmed();
    subsystems::entry().SetValueText(CurFieldValue);
    cmdCancel_Click();
}
