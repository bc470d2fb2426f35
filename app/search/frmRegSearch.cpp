#include "frmRegSearch.h"

#include "CriterionBoxes.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "RegistryQuerySearch.h"
#include "SearchWidgets.h"
#include "SharedRecordset.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10220;
// Where each field of a line starts, as a share of the list's width.
const double TabStops[] = {0.0, 0.10, 0.42, 0.49, 0.55, 0.66, 0.76, 0.90};

// Draws the tab-separated fields of a line at the tab stops.
class TabbedLine : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QStringList fields = index.data().toString().split(QLatin1Char('\t'));
        const int width = option.rect.width();
        for (int i = 0; i < fields.size() && i < 8; ++i) {
            const int left = option.rect.left() + 2 + int(width * TabStops[i]);
            const int right = i + 1 < 8 ? option.rect.left() + int(width * TabStops[i + 1]) : option.rect.right();
            painter->drawText(QRect(left, option.rect.top(), right - left, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, fields[i]);
        }
    }
};

QLineEdit *box(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *b = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QCheckBox *flag(QWidget *parent, const char *name, int text)
{
    return Named(new QCheckBox(TextByNumber(text), parent), name);
}

QLabel *heading(const QString &text)
{
    auto *l = new QLabel(text);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

} // namespace

frmRegSearch::frmRegSearch(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRegSearch"));
    setModal(true);
    setWindowTitle(TextByNumber(169));
    resize(Twips(11880), Twips(6900));

    auto *title = heading(TextByNumber(170));
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto *fraDetail = Named(new QGroupBox(TextByNumber(1786), this), "fraDetail");
    txtNamex = box(fraDetail, "txtNamex");
    txtSSN = box(fraDetail, "txtSSN", 14);
    txtCaseId = box(fraDetail, "txtCaseId", 8);
    txtDOB = box(fraDetail, "txtDOB");
    txtHosp = box(fraDetail, "txtHosp");
    SetSearchDateMask(txtDOB);

    auto *fraOptions = Named(new QGroupBox(TextByNumber(1787), this), "fraOptions");
    auto *optionRow = new QHBoxLayout(fraOptions);
    optionRow->addWidget(chkNamex = flag(fraOptions, "chkNamex", 89));
    optionRow->addWidget(chkSSN = flag(fraOptions, "chkSSN", 146));
    optionRow->addWidget(chkCaseID = flag(fraOptions, "chkCaseID", 172));
    optionRow->addWidget(chkDOB = flag(fraOptions, "chkDOB", 149));
    optionRow->addWidget(chkHosp = flag(fraOptions, "chkHosp", 171));
    fraOptions->hide();

    m_boxes = new CriterionBoxes(this);
    m_boxes->add(txtNamex, chkNamex);
    m_boxes->add(txtSSN, chkSSN, CriterionBoxes::NumericKeys);
    m_boxes->add(txtCaseId, chkCaseID, CriterionBoxes::NumericKeys);
    m_boxes->add(txtDOB, chkDOB, CriterionBoxes::AnyKeys, true);
    m_boxes->add(txtHosp, chkHosp);

    auto *detail = new QGridLayout(fraDetail);
    detail->addLayout(BoxColumn(TextByNumber(89), txtNamex, TextByNumber(173)), 0, 0, 1, 2);
    detail->addLayout(BoxColumn(TextByNumber(146), txtSSN, TextByNumber(147)), 0, 2);
    detail->addLayout(BoxColumn(TextByNumber(172), txtCaseId, TextByNumber(86)), 1, 0);
    detail->addLayout(BoxColumn(TextByNumber(171), txtHosp, TextByNumber(150)), 1, 1);
    detail->addLayout(BoxColumn(TextByNumber(149), txtDOB, TextByNumber(148)), 1, 2);

    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QStringLiteral("?"), "cmdHelp", this);
    lblQueryStatus = StatusLabel(this);
    auto *buttons = new QGridLayout;
    buttons->addWidget(cmdRetrieve, 0, 0);
    buttons->addWidget(cmdHelp, 0, 1);
    buttons->addWidget(cmdCancel, 1, 0, 1, 2);
    buttons->addWidget(new QLabel(TextByNumber(90)), 2, 0, 1, 2);
    buttons->addWidget(lblQueryStatus, 3, 0, 1, 2);
    buttons->setRowStretch(4, 1);

    // The fixed headings over the list's fields.
    auto *headings = new QWidget(this);
    const QString texts[] = {TextByNumber(172),
                             TextByNumber(180),
                             TextByNumber(179),
                             TextByNumber(178),
                             TextByNumber(149),
                             TextByNumber(177) + QLatin1Char('\n') + TextByNumber(176),
                             TextByNumber(175) + QLatin1Char('\n') + TextByNumber(171),
                             TextByNumber(174)};
    auto *headingRow = new QHBoxLayout(headings);
    headingRow->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < 8; ++i) {
        auto *l = heading(texts[i]);
        l->setWordWrap(true);
        const double share = (i + 1 < 8 ? TabStops[i + 1] : 1.0) - TabStops[i];
        headingRow->addWidget(l, int(share * 100));
    }

    lstResults = Named(new QListWidget(this), "lstResults");
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    lstResults->setFont(arial);
    lstResults->setSelectionMode(QAbstractItemView::NoSelection); // a press leaves no line selected
    lstResults->setItemDelegate(new TabbedLine(lstResults));

    auto *upper = new QHBoxLayout;
    upper->addWidget(fraDetail, 2);
    upper->addLayout(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(upper);
    layout->addWidget(fraOptions);
    layout->addWidget(headings);
    layout->addWidget(lstResults, 1);

    connect(cmdRetrieve, &QPushButton::clicked, this, [this] { cmdRetrieve_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    CentreOnScreen(this);
}

void frmRegSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void frmRegSearch::Form_Activate()
{
    lstResults->clear();
    txtNamex->clear();
    txtCaseId->clear();
    txtHosp->clear();
    txtDOB->clear();
    for (QCheckBox *f : {chkNamex, chkCaseID, chkDOB, chkHosp})
        f->setChecked(false);
    lblQueryStatus->clear();
    txtNamex->setFocus();
}

void frmRegSearch::cmdRetrieve_Click()
{
    lstResults->clear();
    lblQueryStatus->setText(TextByNumber(690));
    QApplication::processEvents(); // "Searching ..." is seen while the database works
    SearchSql.clear();
    txtNamex->setText(AsteriskRule(txtNamex->text()));

    RegistryCriteria c;
    c.name = chkNamex->isChecked();
    c.nameText = txtNamex->text();
    c.ssn = chkSSN->isChecked();
    c.ssnText = txtSSN->text();
    c.caseId = chkCaseID->isChecked();
    c.caseIdText = txtCaseId->text();
    c.dob = chkDOB->isChecked();
    c.dobText = MaskedText(txtDOB);
    c.hosp = chkHosp->isChecked();
    c.hospText = txtHosp->text();
    const SearchQuery query = BuildRegistryQuery(c);
    SearchSql = query.sql;
    const int n = query.runnable ? OpenSharedRecordset(RegistryConnection, query.sql, query.params) : 0;
    if (n == 0) {
        lblQueryStatus->setText(TextByNumber(1143));
        return;
    }
    lblQueryStatus->setText(n == 1 ? TextByNumber(1144) : QString::number(n) + TextByNumber(1145));
    QStringList lines;
    SharedRecordset.MoveFirst();
    for (int i = 0; i < n && !SharedRecordset.EOF_(); ++i) {
        lines << RegistryLine(SharedRecordset);
        SharedRecordset.MoveNext();
    }
    lstResults->addItems(lines);
}

void frmRegSearch::cmdCancel_Click()
{
    SearchSql.clear();
    accept();
}
