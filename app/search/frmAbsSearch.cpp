/*
 * Lets the user search the abstracts and choose one to open. The constructor pairs the entry boxes
 * with hidden flags; cmdRetrieve_Click copies both into a FindCriteria, builds the query from it
 * and fills the list. cmdOk_Click then stores the selected row's id in CurrentAbsRefID and leaves
 * through cmdCancel_Click. SearchSql keeps the statement as built, while the list itself runs a
 * narrower form made by listQuery.
 */
#include "frmAbsSearch.h"
#include "HelpButton.h"

#include "AbsFindQuery.h"
#include "AbsFindRows.h"
#include "Catalog.h"
#include "CriterionBoxes.h"
#include "JetVal.h"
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
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10120;

} // namespace

frmAbsSearch::frmAbsSearch(QWidget *parent)
    : SearchWindow("frmAbsSearch", ToolWindow, 11880, 7875, parent)
{
    // SearchRoom creates this window as a local variable, so deleting it on close would destroy it
    // twice.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *options = Named(new QGroupBox(this), "fraOptions");
    auto *optionRow = new QHBoxLayout(options);
    // txtNamex does not exist yet at this point; the lambda captures the window and reads the
    // member only when it is called.
    MakeCompletionOptions(optAll, options, optionRow, [this] { txtNamex->setFocus(); });
    optionRow->addStretch();

    auto *fraDetail = Named(new QGroupBox(this), "fraDetail");
    txtNamex = EntryBox(fraDetail, "txtNamex");
    txtMedRec = EntryBox(fraDetail, "txtMedRec", 14);
    txtSSN = EntryBox(fraDetail, "txtSSN", 14);
    txtCaseId = EntryBox(fraDetail, "txtCaseId", 10);
    txtCaseID2 = EntryBox(fraDetail, "txtCaseID2", 10);
    txtHosp = EntryBox(fraDetail, "txtHosp");
    txtDOB = EntryBox(fraDetail, "txtDOB");
    chkNamex = HiddenFlag(fraDetail, "chkNamex");
    chkSSN = HiddenFlag(fraDetail, "chkSSN");
    chkCaseID = HiddenFlag(fraDetail, "chkCaseID");
    chkDOB = HiddenFlag(fraDetail, "chkDOB");
    chkHosp = HiddenFlag(fraDetail, "chkHosp");

    // A box is registered with the flag that cmdRetrieve_Click later reads to decide whether its
    // criterion applies. The boxes must exist before this.
    boxes()->add(txtNamex, chkNamex);
    boxes()->add(txtSSN, chkSSN, CriterionBoxes::NumericKeys);
    boxes()->add(txtCaseId, chkCaseID, CriterionBoxes::NumericKeys);
    // The end of the id range has no flag of its own; its text is passed along with the first id,
    // under the flag chkCaseID.
    boxes()->add(txtCaseID2, nullptr, CriterionBoxes::NumericKeys);
    boxes()->add(txtDOB, chkDOB, CriterionBoxes::AnyKeys, true);
    boxes()->add(txtHosp, chkHosp);
    // Without a flag here, the record number is handed over as text whatever the other criteria
    // are.
    boxes()->add(txtMedRec, nullptr);

    auto *ids = new QHBoxLayout;
    ids->addWidget(txtCaseId);
    ids->addWidget(new QLabel(QStringLiteral("to")));
    ids->addWidget(txtCaseID2);
    auto *idBoxes = new QWidget(fraDetail);
    idBoxes->setLayout(ids);
    ids->setContentsMargins(0, 0, 0, 0);

    LayOutAbstractCriteria(fraDetail, txtNamex, TextByNumber(85) + QLatin1Char(' ') + TextByNumber(153), txtMedRec,
                           txtSSN, idBoxes, TextByNumber(320), txtHosp, txtDOB);

    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdOk = Button(TextByNumber(1788), "cmdOk", this);
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    cmdHelp->setToolTip(TextByNumber(42));
    lblQueryStatus = StatusLabel(this);
    QGridLayout *buttons = commandColumn({{cmdRetrieve, cmdHelp}, {cmdOk, cmdCancel}}, new QLabel(TextByNumber(90)));

    lstResults = new SortingList(this);
    arrange(fraDetail, buttons, lstResults)->insertWidget(0, options);

    connectCommands();
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });

    // The texts go in last because LoadFormTexts reaches the option buttons, the frame and the
    // date box, which must all exist by then.
    LoadFormTexts();
    optAll[0]->setChecked(true);
    CentreOnScreen(this);
}

void frmAbsSearch::LoadFormTexts()
{
    setWindowTitle(TextByNumber(145));
    optAll[0]->setText(TextByNumber(1837));
    optAll[1]->setText(TextByNumber(1838));
    optAll[2]->setText(TextByNumber(1839));
    // The frame is not a member and is found by its object name, so this name must match the one
    // given to it in the constructor.
    findChild<QGroupBox *>(QStringLiteral("fraDetail"))->setTitle(TextByNumber(1835));
    SetSearchDateMask(txtDOB);
}

void frmAbsSearch::Form_Activate()
{
    clearCriteria({txtNamex, txtCaseId, txtHosp, txtMedRec, txtDOB}, {chkNamex, chkCaseID, chkDOB, chkHosp});
}

void frmAbsSearch::cmdRetrieve_Click()
{
    lblQueryStatus->setText(TextByNumber(690));
    // The old statement is dropped before the new one is built.
    SearchSql.clear();
    lstResults->setHeadings(FindListHeaders(), FindListWidths());

    // The adjusted text is written back to the box, so the user sees what is really searched; this
    // has to happen before the criteria are copied below.
    if (chkNamex->isChecked())
        txtNamex->setText(AsteriskRule(txtNamex->text()));
    if (chkHosp->isChecked())
        txtHosp->setText(HospitalRule(txtHosp->text()));

    FindCriteria c;
    // 0 stands for the first option, 1 for the second and 2 for the third; with none of the last
    // two checked it is 0.
    c.completion = optAll[1]->isChecked() ? 1 : optAll[2]->isChecked() ? 2 : 0;
    c.name = chkNamex->isChecked();
    c.nameText = txtNamex->text();
    c.ssn = chkSSN->isChecked();
    c.ssnText = txtSSN->text();
    c.caseId = chkCaseID->isChecked();
    c.firstId = txtCaseId->text();
    c.lastId = txtCaseID2->text();
    c.dob = chkDOB->isChecked();
    c.dobText = MaskedText(txtDOB);
    c.hosp = chkHosp->isChecked();
    c.hospText = txtHosp->text();
    c.medRecText = txtMedRec->text();
    c.usePID = UsePID;
    const SearchQuery query = BuildFindQuery(c);
    SearchSql = query.sql;

    // The status line gets its message and the list is not filled, since the statement cannot be
    // run as it stands.
    if (!query.runnable) {
        lblQueryStatus->setText(TextByNumber(728));
        return;
    }
    // The parameters still fit the narrowed statement, because listQuery changes only the part
    // before the table name.
    FillListFromQuery(*lstResults, *lblQueryStatus, listQuery(query.sql), query.params, FindListRow);
    // The list holds what it shows: the rows read for it go at once.
    SharedRecordset = db::Recordset();
}

QString frmAbsSearch::listQuery(const QString &sql)
{
    // Only the columns the list reads that the table has (a missing one
    // shows empty, as it does when every column is read).
    QStringList columns;
    // Asks the database for each column, so a table that lacks one still gives a valid statement;
    // the order is that of FindListColumns.
    for (const QString &column : FindListColumns())
        if (db::columnExists(RegistryConnection, QStringLiteral("ABSTRACTS"), column))
            columns << db::quoteIdent(column);
    const QString every = QStringLiteral("SELECT * ");
    // A statement of another shape, or a table with none of the columns, is run unchanged.
    if (columns.isEmpty() || !sql.startsWith(every))
        return sql;
    // Replaces only the leading star: for columns A and B, "SELECT * FROM T" becomes a SELECT of
    // the quoted A and B followed by "FROM T". The prefix includes its trailing blank, which is
    // why one is added back here.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + sql.mid(every.size());
}

void frmAbsSearch::cmdOk_Click()
{
    if (lstResults->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *selected = lstResults->currentItem();
    // A list can have a current item that is not selected, so both are tested before the row
    // counts as a choice.
    if (!selected || !selected->isSelected()) {
        MsgBox(TextByNumber(688), MsgStyle::Critical, TextByNumber(689));
        return;
    }
    // Column 1 of the list has to hold the abstract's id; text that is no number would give 0. The
    // id is stored before the window is left, since the caller reads it afterwards.
    CurrentAbsRefID = selected->text(1).trimmed().toInt();
    cmdCancel_Click();
}
