#include "frmAbsSearch.h"

#include "AbsFindQuery.h"
#include "AbsFindRows.h"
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

QLineEdit *box(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *b = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QCheckBox *flag(QWidget *parent, const char *name)
{
    auto *f = Named(new QCheckBox(parent), name);
    f->hide();
    return f;
}

} // namespace

frmAbsSearch::frmAbsSearch(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbsSearch"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips(11880), Twips(7875));

    auto *options = Named(new QGroupBox(this), "fraOptions");
    auto *optionRow = new QHBoxLayout(options);
    for (int i = 0; i < 3; ++i) {
        optAll[i] = new QRadioButton(options);
        optAll[i]->setObjectName(QStringLiteral("optAll(%1)").arg(i));
        optionRow->addWidget(optAll[i]);
        connect(optAll[i], &QRadioButton::clicked, this, [this] { txtNamex->setFocus(); });
    }
    optionRow->addStretch();

    auto *fraDetail = Named(new QGroupBox(this), "fraDetail");
    txtNamex = box(fraDetail, "txtNamex");
    txtMedRec = box(fraDetail, "txtMedRec", 14);
    txtSSN = box(fraDetail, "txtSSN", 14);
    txtCaseId = box(fraDetail, "txtCaseId", 10);
    txtCaseID2 = box(fraDetail, "txtCaseID2", 10);
    txtHosp = box(fraDetail, "txtHosp");
    txtDOB = box(fraDetail, "txtDOB");
    chkNamex = flag(fraDetail, "chkNamex");
    chkSSN = flag(fraDetail, "chkSSN");
    chkCaseID = flag(fraDetail, "chkCaseID");
    chkDOB = flag(fraDetail, "chkDOB");
    chkHosp = flag(fraDetail, "chkHosp");

    m_boxes = new CriterionBoxes(this);
    m_boxes->add(txtNamex, chkNamex);
    m_boxes->add(txtSSN, chkSSN, CriterionBoxes::NumericKeys);
    m_boxes->add(txtCaseId, chkCaseID, CriterionBoxes::NumericKeys);
    m_boxes->add(txtCaseID2, nullptr, CriterionBoxes::NumericKeys);
    m_boxes->add(txtDOB, chkDOB, CriterionBoxes::AnyKeys, true);
    m_boxes->add(txtHosp, chkHosp);
    m_boxes->add(txtMedRec, nullptr);

    auto *ids = new QHBoxLayout;
    ids->addWidget(txtCaseId);
    ids->addWidget(new QLabel(QStringLiteral("to")));
    ids->addWidget(txtCaseID2);
    auto *idBoxes = new QWidget(fraDetail);
    idBoxes->setLayout(ids);
    ids->setContentsMargins(0, 0, 0, 0);

    auto *detail = new QGridLayout(fraDetail);
    detail->addLayout(BoxColumn(TextByNumber(89), txtNamex, TextByNumber(85) + QLatin1Char(' ') + TextByNumber(153)), 0, 0, 1, 2);
    detail->addLayout(BoxColumn(TextByNumber(1940), txtMedRec, TextByNumber(147)), 0, 2);
    detail->addLayout(BoxColumn(PIDLabel, txtSSN, TextByNumber(147)), 0, 3);
    detail->addLayout(BoxColumn(TextByNumber(152), idBoxes, TextByNumber(320)), 1, 0);
    detail->addLayout(BoxColumn(TextByNumber(151), txtHosp, TextByNumber(150)), 1, 1, 1, 2);
    detail->addLayout(BoxColumn(TextByNumber(149), txtDOB, TextByNumber(148)), 1, 3);
    detail->setColumnStretch(0, 3);
    detail->setColumnStretch(1, 1);
    detail->setColumnStretch(2, 2);
    detail->setColumnStretch(3, 2);

    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdOk = Button(TextByNumber(1788), "cmdOk", this);
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QStringLiteral("?"), "cmdHelp", this);
    cmdHelp->setToolTip(TextByNumber(42));
    lblQueryStatus = StatusLabel(this);
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdRetrieve, 0, 0);
    buttons->addWidget(cmdHelp, 0, 1);
    buttons->addWidget(cmdOk, 1, 0);
    buttons->addWidget(cmdCancel, 1, 1);
    buttons->addWidget(new QLabel(TextByNumber(90)), 2, 0, 1, 2);
    buttons->addWidget(lblQueryStatus, 3, 0, 1, 2);
    buttons->setRowStretch(4, 1);

    lstResults = new SortingList(this);

    auto *upper = new QHBoxLayout;
    upper->addWidget(fraDetail, 2);
    upper->addLayout(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(upper);
    layout->addWidget(lstResults, 1);

    connect(cmdRetrieve, &QPushButton::clicked, this, [this] { cmdRetrieve_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });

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
    findChild<QGroupBox *>(QStringLiteral("fraDetail"))->setTitle(TextByNumber(1835));
    SetSearchDateMask(txtDOB);
}

void frmAbsSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per showing: a message box closing over the window must not
    // empty what the user typed.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void frmAbsSearch::Form_Activate()
{
    txtNamex->clear();
    txtCaseId->clear();
    txtHosp->clear();
    txtMedRec->clear();
    txtDOB->clear();
    for (QCheckBox *f : {chkNamex, chkCaseID, chkDOB, chkHosp})
        f->setChecked(false);
    lblQueryStatus->clear();
}

void frmAbsSearch::cmdRetrieve_Click()
{
    lblQueryStatus->setText(TextByNumber(690));
    SearchSql.clear();
    lstResults->setHeadings(FindListHeaders(), FindListWidths());

    if (chkNamex->isChecked())
        txtNamex->setText(AsteriskRule(txtNamex->text()));
    if (chkHosp->isChecked())
        txtHosp->setText(HospitalRule(txtHosp->text()));

    FindCriteria c;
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

    if (!query.runnable) {
        lblQueryStatus->setText(TextByNumber(728));
        return;
    }
    FillListFromQuery(*lstResults, *lblQueryStatus, query.sql, query.params, FindListRow);
}

void frmAbsSearch::cmdOk_Click()
{
    if (lstResults->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *selected = lstResults->currentItem();
    if (!selected || !selected->isSelected()) {
        MsgBox(TextByNumber(688), MsgStyle::Critical, TextByNumber(689));
        return;
    }
    CurrentAbsRefID = selected->text(1).trimmed().toInt();
    cmdCancel_Click();
}

void frmAbsSearch::cmdCancel_Click()
{
    SearchSql.clear();
    accept();
}
