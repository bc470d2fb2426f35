/*
 * Builds the controls of the search windows and the sortable result list. The small makers return
 * ready widgets for the caller to place, and LayOutAbstractCriteria sets a group of them in one
 * grid. SortingList keeps a single sort state (direction, column, clicked or not) that heading
 * clicks change and resort applies again. A window first sets the headings, then adds rows, then
 * calls resort, because added rows are not sorted by themselves.
 */
#include "SearchWidgets.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QLabel *StatusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblQueryStatus"));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A child label does not paint its palette's Window colour by itself; without this the teal
    // would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setMinimumHeight(22);
    return label;
}

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel *TitleBanner(const QString &text, QWidget *parent)
{
    QLabel *title = BoldLabel(text, parent);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return title;
}

QLineEdit *EntryBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QCheckBox *HiddenFlag(QWidget *parent, const char *name, const QString &caption)
{
    auto *flag = Named(new QCheckBox(caption, parent), name);
    flag->hide();
    return flag;
}

// Each connection holds its own copy of `clicked`, so the caller's function object may go out of
// scope. The signal is the user's click: setChecked from code does not run it. The buttons get no
// caption here.
void MakeCompletionOptions(QRadioButton *(&options)[3], QWidget *parent, QBoxLayout *row,
                           const std::function<void()> &clicked)
{
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(parent);
        options[i]->setObjectName(QStringLiteral("optAll(%1)").arg(i));
        row->addWidget(options[i]);
        QObject::connect(options[i], &QRadioButton::clicked, options[i], [clicked] { clicked(); });
    }
}

QPushButton *Button(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // In a dialog a push button is auto-default, so Enter in an entry box could press it; this
    // turns that off.
    button->setAutoDefault(false);
    return button;
}

QVBoxLayout *BoxColumn(const QString &label, QWidget *box, const QString &example)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    // The labels are made without a parent; they get one when the finished column becomes part of
    // a widget's layout.
    column->addWidget(new QLabel(label));
    column->addWidget(box);
    auto *hint = new QLabel(example);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint->setFont(small);
    column->addWidget(hint);
    return column;
}

void LayOutAbstractCriteria(QWidget *frame, QLineEdit *name, const QString &nameExample, QLineEdit *medRec,
                            QLineEdit *personId, QWidget *ids, const QString &idsExample, QLineEdit *hosp,
                            QLineEdit *dob)
{
    auto *grid = new QGridLayout(frame);
    grid->addLayout(BoxColumn(TextByNumber(89), name, nameExample), 0, 0, 1, 2);
    grid->addLayout(BoxColumn(TextByNumber(1940), medRec, TextByNumber(147)), 0, 2);
    grid->addLayout(BoxColumn(PIDLabel, personId, TextByNumber(147)), 0, 3);
    grid->addLayout(BoxColumn(TextByNumber(152), ids, idsExample), 1, 0);
    grid->addLayout(BoxColumn(TextByNumber(151), hosp, TextByNumber(150)), 1, 1, 1, 2);
    grid->addLayout(BoxColumn(TextByNumber(149), dob, TextByNumber(148)), 1, 3);
    // The stretch shares are 3:1:2:2. The name spans columns 0 and 1 and so has 4 of 8 parts, the
    // hospital spans columns 1 and 2 and has 3 of 8.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 2);
}

// m_order starts as the opposite of `firstClick`, because sortByColumn reverses it before it
// sorts. With ascending asked for, it holds descending until the first click turns it.
SortingList::SortingList(QWidget *parent, Qt::SortOrder firstClick)
    : QTreeWidget(parent), m_order(firstClick == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder)
{
    setObjectName(QStringLiteral("lstResults"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    setHeaderLabels({});
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    // The view's own sorting stays off, so the order changes only through sortByColumn and resort,
    // and rows keep the order in which they were added until a heading is clicked.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { sortByColumn(column); });
}

// Sort keys count only when both cells have one; otherwise the base comparison of the shown values
// decides. Keys compare as text, so they need a fixed width: "19501231" comes before "19510105",
// but "10" would come before "9".
bool SortingList::Row::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant mine = data(column, SortKeyRole), theirs = other.data(column, SortKeyRole);
    if (mine.isValid() && theirs.isValid())
        return mine.toString() < theirs.toString();
    return QTreeWidgetItem::operator<(other);
}

// The sort state survives this call, so a later resort still uses the last clicked column, even if
// the new headings differ in meaning or number.
void SortingList::setHeadings(const QStringList &headings, const QVector<double> &widths)
{
    clear();
    setColumnCount(headings.size());
    setHeaderLabels(headings);
    // Widths are worked out once from the present viewport: at 600 pixels a fraction of 0.25 gives
    // 150, and 0.02 gives 12, which is raised to 24. A later resize does not scale them again, and
    // headings without a fraction keep their width.
    const int width = viewport()->width();
    for (int i = 0; i < headings.size() && i < widths.size(); ++i)
        setColumnWidth(i, qMax(24, int(width * widths[i])));
    if (QTreeWidgetItem *head = headerItem())
        for (int i = 0; i < headings.size(); ++i)
            head->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
}

void SortingList::sortByColumn(int column)
{
    // The direction belongs to the list and not to a column: a click on column 0 that sorts
    // ascending makes the next click descending, on column 2 as well.
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorted = true;
    m_column = column;
    resort();
}

void SortingList::resort()
{
    // Before the first click there is nothing to restore, and the rows stay in the order of the
    // query.
    if (!m_sorted)
        return;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(m_column, m_order);
    sortItems(m_column, m_order);
}

void SortingList::fitNarrowColumns()
{
    // The size hint comes from the rows, so this is of use only after they are added. The larger
    // of the two widths wins, so no column shrinks.
    for (int i = 0; i < columnCount(); ++i)
        setColumnWidth(i, qMax(columnWidth(i), sizeHintForColumn(i)));
}
