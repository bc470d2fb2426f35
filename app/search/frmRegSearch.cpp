/*
 * Searches the registry table and shows each case as one line of tab-separated fields. Retrieve
 * gathers the boxes and their hidden flags into a RegistryCriteria, builds and opens the query,
 * and turns each row into a string. The list keeps those strings whole; a delegate splits them at
 * the tabs while painting and places the parts by TabStops. The headings take their widths from
 * the same table, so lines and headings stay roughly aligned when the window is resized.
 */
#include "frmRegSearch.h"
#include "HelpButton.h"

#include "CriterionBoxes.h"
#include "ListingQuery.h"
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
    // Works in two passes: the style draws the item without text, which gives the background and
    // state, and then each field is drawn in its own rectangle.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // Without this the style would also draw the whole line, tabs included, beneath the
        // separate fields.
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QStringList fields = index.data().toString().split(QLatin1Char('\t'));
        const int width = option.rect.width();
        // The bound 8 is the number of entries in TabStops; further fields are not drawn, and a
        // line with fewer simply ends early.
        for (int i = 0; i < fields.size() && i < 8; ++i) {
            // With a list 1000 pixels wide starting at 0, field 1 runs from 102 (2 of margin plus
            // 10%) to 420, where the share of field 2 begins. The last field runs to the right
            // edge. Text too long for its rectangle is cut off instead of running into the next
            // field.
            const int left = option.rect.left() + 2 + int(width * TabStops[i]);
            const int right = i + 1 < 8 ? option.rect.left() + int(width * TabStops[i + 1]) : option.rect.right();
            painter->drawText(QRect(left, option.rect.top(), right - left, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, fields[i]);
        }
    }
};

// Makes one of the criterion flags; text is the number of its caption, not the caption itself.
QCheckBox *flag(QWidget *parent, const char *name, int text)
{
    return Named(new QCheckBox(TextByNumber(text), parent), name);
}

} // namespace

frmRegSearch::frmRegSearch(QWidget *parent)
    : SearchWindow("frmRegSearch", ToolWindow, 11880, 6900, parent)
{
    setWindowTitle(TextByNumber(169));

    QLabel *title = TitleBanner(TextByNumber(170), this);

    auto *fraDetail = Named(new QGroupBox(TextByNumber(1786), this), "fraDetail");
    txtNamex = EntryBox(fraDetail, "txtNamex");
    txtSSN = EntryBox(fraDetail, "txtSSN", 14);
    txtCaseId = EntryBox(fraDetail, "txtCaseId", 8);
    txtDOB = EntryBox(fraDetail, "txtDOB");
    txtHosp = EntryBox(fraDetail, "txtHosp");
    // With a mask set, the box's text can hold the mask's own characters as well as typed ones,
    // which is why the search reads this box through MaskedText.
    SetSearchDateMask(txtDOB);

    auto *fraOptions = Named(new QGroupBox(TextByNumber(1787), this), "fraOptions");
    auto *optionRow = new QHBoxLayout(fraOptions);
    optionRow->addWidget(chkNamex = flag(fraOptions, "chkNamex", 89));
    optionRow->addWidget(chkSSN = flag(fraOptions, "chkSSN", 146));
    optionRow->addWidget(chkCaseID = flag(fraOptions, "chkCaseID", 172));
    optionRow->addWidget(chkDOB = flag(fraOptions, "chkDOB", 149));
    optionRow->addWidget(chkHosp = flag(fraOptions, "chkHosp", 171));
    fraOptions->hide();

    // Ties each box to its flag and, for the social security number and the case id, asks for
    // numeric keys. A new criterion needs a box, a flag, this link and a member of
    // RegistryCriteria filled in the search.
    boxes()->add(txtNamex, chkNamex);
    boxes()->add(txtSSN, chkSSN, CriterionBoxes::NumericKeys);
    boxes()->add(txtCaseId, chkCaseID, CriterionBoxes::NumericKeys);
    boxes()->add(txtDOB, chkDOB, CriterionBoxes::AnyKeys, true);
    boxes()->add(txtHosp, chkHosp);

    auto *detail = new QGridLayout(fraDetail);
    detail->addLayout(BoxColumn(TextByNumber(89), txtNamex, TextByNumber(173)), 0, 0, 1, 2);
    detail->addLayout(BoxColumn(TextByNumber(146), txtSSN, TextByNumber(147)), 0, 2);
    detail->addLayout(BoxColumn(TextByNumber(172), txtCaseId, TextByNumber(86)), 1, 0);
    detail->addLayout(BoxColumn(TextByNumber(171), txtHosp, TextByNumber(150)), 1, 1);
    detail->addLayout(BoxColumn(TextByNumber(149), txtDOB, TextByNumber(148)), 1, 2);

    cmdRetrieve = Button(TextByNumber(1789), "cmdRetrieve", this);
    cmdCancel = Button(TextByNumber(226), "cmdCancel", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    lblQueryStatus = StatusLabel(this);
    QGridLayout *buttons = commandColumn({{cmdRetrieve, cmdHelp}, {cmdCancel}}, new QLabel(TextByNumber(90)));

    // The fixed headings over the list's fields.
    auto *headings = new QWidget(this);
    // The order must match the fields that RegistryLine writes, since headings and fields are
    // paired only by position. Two of the headings consist of two lines.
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
        QLabel *l = BoldLabel(texts[i]);
        l->setWordWrap(true);
        // The stretch factor is the distance to the next tab stop in hundredths: the first column
        // spans 0.0 to 0.10 and gets 10. The last column has no next stop and is measured to 1.0.
        const double share = (i + 1 < 8 ? TabStops[i + 1] : 1.0) - TabStops[i];
        headingRow->addWidget(l, int(share * 100));
    }

    lstResults = Named(new QListWidget(this), "lstResults");
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    lstResults->setFont(arial);
    lstResults->setSelectionMode(QAbstractItemView::NoSelection); // a press leaves no line selected
    // The list does not take ownership of a delegate, so the list is passed as its parent and
    // deletes it.
    lstResults->setItemDelegate(new TabbedLine(lstResults));

    QVBoxLayout *layout = arrange(fraDetail, buttons, lstResults);
    // Each index counts the widgets already inserted, so these calls must stay in this order: the
    // title moves the rest down by one before the flags and then the headings are placed.
    layout->insertWidget(0, title);
    layout->insertWidget(2, fraOptions); // hidden: the criterion flags
    layout->insertWidget(3, headings);

    connectCommands();
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    CentreOnScreen(this);
}

void frmRegSearch::Form_Activate()
{
    // Lines of an earlier search are dropped whenever the window is activated, so they never stand
    // beside emptied criteria.
    lstResults->clear();
    clearCriteria({txtNamex, txtCaseId, txtHosp, txtDOB}, {chkNamex, chkCaseID, chkDOB, chkHosp});
    txtNamex->setFocus();
}

void frmRegSearch::cmdRetrieve_Click()
{
    lstResults->clear();
    lblQueryStatus->setText(TextByNumber(690));
    QApplication::processEvents(); // "Searching ..." is seen while the database works
    SearchSql.clear();
    // Only the name goes through the asterisk rule here. It is written back to the box first,
    // because the criteria below are read from there.
    txtNamex->setText(AsteriskRule(txtNamex->text()));

    RegistryCriteria c;
    // Each flag travels with its text, so BuildRegistryQuery can tell a criterion that is switched
    // off from one that is merely blank.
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
    // A query that cannot run counts as 0 rows without reaching the database. The list was cleared
    // at the start, so the early return below leaves it empty.
    const int n = query.runnable ? OpenSharedRecordset(RegistryConnection, query.sql, query.params) : 0;
    ShowFoundCount(*lblQueryStatus, n, 1143);
    if (n == 0)
        return;
    QStringList lines;
    // One string is collected for each row and they are added together; the tabs inside them are
    // what TabbedLine splits on.
    VisitSharedRows(n, [&lines](int, const db::Recordset &row) { lines << RegistryLine(row); });
    lstResults->addItems(lines);
}
