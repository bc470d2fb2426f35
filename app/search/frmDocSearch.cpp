#include "frmDocSearch.h"

#include "CriterionBoxes.h"
#include "DoctorSearch.h"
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
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDocSearch"));
    setModal(true);
    setWindowTitle(TextByNumber(83));
    resize(Twips(11880), Twips(6900));

    auto *title = new QLabel(TextByNumber(84), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto *fraDetail = Named(new QGroupBox(TextByNumber(1786), this), "fraDetail");
    txtNamex = Named(new QLineEdit(fraDetail), "txtNamex");
    txtCaseId = Named(new QLineEdit(fraDetail), "txtCaseId");
    txtCaseId->setMaxLength(8);
    auto *fraOptions = Named(new QGroupBox(TextByNumber(1787), this), "fraOptions");
    auto *optionRow = new QHBoxLayout(fraOptions);
    optionRow->addWidget(chkNamex = Named(new QCheckBox(TextByNumber(89), fraOptions), "chkNamex"));
    optionRow->addWidget(chkCaseID = Named(new QCheckBox(TextByNumber(87), fraOptions), "chkCaseID"));
    fraOptions->hide();
    m_boxes = new CriterionBoxes(this);
    m_boxes->add(txtNamex, chkNamex);
    m_boxes->add(txtCaseId, chkCaseID);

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
    cmdHelp = Button(QStringLiteral("?"), "cmdHelp", this);
    lblQueryStatus = StatusLabel(this);
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdRetrieve, 0, 0);
    buttons->addWidget(cmdHelp, 0, 1);
    buttons->addWidget(pnlSelect, 1, 0);
    buttons->addWidget(cmdCancel, 1, 1);
    buttons->addWidget(new QLabel(TextByNumber(90)), 2, 0, 1, 2);
    buttons->addWidget(lblQueryStatus, 3, 0, 1, 2);
    buttons->setRowStretch(4, 1);

    lstResults = new SortingList(this);

    auto *upper = new QHBoxLayout;
    upper->addWidget(fraDetail, 2);
    upper->addLayout(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(upper);
    layout->addWidget(fraOptions);
    layout->addWidget(lstResults, 1);

    connect(cmdRetrieve, &QPushButton::clicked, this, [this] { cmdRetrieve_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (IsFormLoaded(QStringLiteral("frmAbsGrid")) || DoctorQueryActive)
            cmdSelect_Click();
    });
    CentreOnScreen(this);
}

void frmDocSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void frmDocSearch::Form_Activate()
{
    txtNamex->clear();
    txtCaseId->clear();
    chkNamex->setChecked(false);
    chkCaseID->setChecked(false);
    lblQueryStatus->clear();
    pnlSelect->setVisible(DoctorQueryActive);
    txtNamex->setFocus();
}

void frmDocSearch::cmdRetrieve_Click()
{
    SetHourglassPointer();
    lblQueryStatus->setText(TextByNumber(690));
    SearchSql.clear();
    lstResults->setHeadings(DoctorListHeaders(), DoctorListWidths());
    txtNamex->setText(AsteriskRule(txtNamex->text()));
    txtCaseId->setText(AsteriskRule(txtCaseId->text()));

    const SearchQuery query =
        BuildDoctorQuery(chkNamex->isChecked(), txtNamex->text(), chkCaseID->isChecked(), txtCaseId->text());
    SearchSql = query.sql;
    int n = query.runnable ? OpenSharedRecordset(CatvalsConnection, query.sql, query.params) : 0;
    if (n == 0) {
        lblQueryStatus->setText(TextByNumber(838));
        SetDefaultPointer();
        return;
    }
    lblQueryStatus->setText(n == 1 ? TextByNumber(839) : QString::number(n) + TextByNumber(840));
    SharedRecordset.MoveFirst();
    if (n > MostRows) {
        SetDefaultPointer();
        MsgBox(QString::number(n) + TextByNumber(841) + QStringLiteral("\n\n") + TextByNumber(842), MsgStyle::OKOnly,
               TextByNumber(84));
        SetHourglassPointer();
        n = MostRows;
    }
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < n && !SharedRecordset.EOF_(); ++i) {
        items << new QTreeWidgetItem(DoctorListRow(SharedRecordset));
        SharedRecordset.MoveNext();
    }
    lstResults->addTopLevelItems(items);
    lstResults->fitNarrowColumns();
    SetDefaultPointer();
}

void frmDocSearch::cmdSelect_Click()
{
    if (lstResults->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *selected = lstResults->currentItem();
    if (!selected || !selected->isSelected()) {
        MsgBox(TextByNumber(845), MsgStyle::Critical, TextByNumber(846));
        return;
    }
    if (MsgBox(QStringLiteral("You have selected: ") + selected->text(1), MsgStyle::OKCancel,
               QStringLiteral("Select from Doctor ID column"))
        != MsgAnswer::OK)
        return;
    CurFieldValue = selected->text(0).trimmed();
    subsystems::entry().SetValueText(CurFieldValue);
    cmdCancel_Click();
}

void frmDocSearch::cmdCancel_Click()
{
    SearchSql.clear();
    accept();
}
