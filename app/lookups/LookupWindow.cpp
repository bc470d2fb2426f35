/*
 * Shows code rows in a docked tool window and copies the code of the selected row into the entry
 * screen while an abstract is open. Typing, arrow keys, clicks, searches and sorting end in
 * followRow, which does that copying, so any change of selection also changes the field's value.
 * LookupKind holds the differences between the site, histology and generic windows. Rows arrive
 * through fill, which keeps the list's signals blocked. Callers count rows from 1, while the table
 * widget counts from 0.
 */
#include "LookupWindow.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include "DbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int TwipsPerPixel = 15;
// Integer division drops the remainder: 250 twips become 16 pixels.
int px(int twips) { return twips / TwipsPerPixel; }

// A number when the whole text reads as one.
bool asNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

LookupKind PSitesKind()
{
    LookupKind k;
    k.name = QStringLiteral("frmPSites");
    k.captionText = 1623;
    k.rowToolTip = true;
    return k;
}

LookupKind Histology2Kind()
{
    LookupKind k;
    k.name = QStringLiteral("frmHistology2");
    k.captionText = 1624;
    k.listWidth = 4500;
    // The list shows code and behaviour, such as 8500/3, but the field takes the first four
    // characters, 8500.
    k.codeChars = 4;
    k.genericSort = false;
    return k;
}

LookupKind Histology3Kind()
{
    LookupKind k = Histology2Kind();
    k.name = QStringLiteral("frmHistology3");
    k.captionText = 1625;
    return k;
}

LookupKind GridLookupKind()
{
    LookupKind k;
    k.name = QStringLiteral("frmGridLookup");
    k.descriptionWidth = 3200;
    k.resizeRowsAfterSort = true;
    // The button is still created for this kind, but its click handler then does nothing.
    k.searchButton = false;
    k.helpTopic = false;
    return k;
}

// One direction shared by all pick-list windows. It starts as false and sortBy flips it, so the
// first header click of the run sorts ascending, and a click on another column or window flips it
// again.
bool &LookupWindow::sortedAscending()
{
    static bool ascending = false;
    return ascending;
}

LookupWindow::LookupWindow(const LookupKind &kind, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setObjectName(kind.name);
    // Closing must not destroy the window, because it is reused with its rows; closeEvent hides it
    // instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_search = new QPushButton(TextByNumber(334), this);
    m_search->setObjectName(QStringLiteral("cmdSearch"));
    m_search->setGeometry(px(120), px(240), px(1215), px(255));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtSearch"));
    m_text->setGeometry(px(1440), px(240), px(3135), px(285));
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("grdList"));
    m_list->setHorizontalHeaderLabels({QString(), TextByNumber(1066), TextByNumber(1067)});
    m_list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->verticalHeader()->hide();
    // Column 0 carries the help number for helpNumber to read; at two pixels it is practically
    // invisible.
    m_list->setColumnWidth(0, 2);
    m_list->setColumnWidth(1, px(800));
    m_list->setColumnWidth(2, px(kind.descriptionWidth));
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(true);
    m_list->setMouseTracking(kind.rowToolTip);
    m_measure = new QPlainTextEdit(TextByNumber(77), this);
    m_measure->setObjectName(QStringLiteral("Text1"));
    m_measure->hide();

    // Again at the first show, when the window manager's frame may be known.
    PlaceNowAndAtFirstShow(this, [this](bool) { placeOnScreen(); });

    connect(m_text, &QLineEdit::textChanged, this, &LookupWindow::incrementalSearch);
    connect(m_search, &QPushButton::clicked, this, [this] {
        if (m_kind.searchButton)
            SearchLookupCodes();
    });
    // Moving between cells of one row is ignored, and so is row -1, which means that no cell is
    // current.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow && row >= 0)
            followRow(row + 1);
    });
    // A click on the row that is already current changes no row and would pass unnoticed above, so
    // the click hands over the code itself.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { followRow(row + 1); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int, int) { pressOk(); });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &LookupWindow::sortBy);
    // The filters let eventFilter see keys typed in the search box and focus arriving at the list.
    m_text->installEventFilter(this);
    m_list->installEventFilter(this);
}

void LookupWindow::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins frame = WindowFrame(this);
    const int width = px(4695);
    // Docked at the right edge from the main window's top down to the bottom
    // of the available area (the screen's full height from there would put
    // the bottom of the list off the screen). A main window lower than the
    // middle of the area leaves too little below it: the area's top then.
    const QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin"));
    int top = main ? std::max(area.top(), main->y()) : area.top();
    if (top > area.center().y())
        top = area.top();
    // QRect's bottom and right are the last pixel inside, hence the + 1. The frame is subtracted
    // because resize sets the size without it: an area ending at 1039, top 100 and a frame of 30
    // above and 5 below give a height of 905.
    resize(width, area.bottom() + 1 - top - frame.top() - frame.bottom());
    move(area.right() + 1 - width - frame.left() - frame.right(), top);
    m_list->setGeometry(px(120), px(600), px(m_kind.listWidth), std::max(50, height() - px(1500)));
}

int LookupWindow::dataRows() const { return m_list->rowCount(); }
// Qt gives -1 when no row is current, so the result is 0 then and no valid row number.
int LookupWindow::currentDataRow() const { return m_list->currentRow() + 1; }

QString LookupWindow::code(int row) const
{
    const QTableWidgetItem *item = m_list->item(row - 1, 1);
    return item ? item->text() : QString();
}

QString LookupWindow::description(int row) const
{
    const QTableWidgetItem *item = m_list->item(row - 1, 2);
    return item ? item->text() : QString();
}

QString LookupWindow::helpNumber(int row) const
{
    const QTableWidgetItem *item = m_list->item(row - 1, 0);
    return item ? item->text() : QString();
}

int LookupWindow::lineCount(const QString &text) const
{
    const QFontMetrics metrics(m_list->font());
    const int width = std::max(1, m_list->columnWidth(2) - 6);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    // Rounds up to whole lines: a height of 31 with a spacing of 15 gives (31 + 14) / 15 = 3.
    return std::max(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
}

// Row r of the list must already show rows.at(r). With growOnly a row is never made lower, so
// heights left from an earlier fill may stay; otherwise the height is set outright with a tenth to
// spare, two lines of 17 pixels becoming 37.
void LookupWindow::setRowHeights(const QList<LookupRow> &rows, bool growOnly)
{
    const int line = QFontMetrics(m_list->font()).lineSpacing() + 2;
    for (int r = 0; r < rows.size(); ++r) {
        const int lines = lineCount(rows.at(r).label);
        const int height = growOnly ? lines * line : int(std::lround(lines * line * 1.1));
        if (!growOnly || m_list->rowHeight(r) < height)
            m_list->setRowHeight(r, height);
    }
}

void LookupWindow::fill(const QList<LookupRow> &rows)
{
    const bool keepGeneric = !m_kind.helpTopic; // the generic fill leaves column 0 alone
    // Without the block, replacing rows could move the current cell and so write a code into the
    // open abstract through followRow.
    m_list->blockSignals(true);
    m_list->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const LookupRow &row = rows.at(r);
        if (!keepGeneric || !m_list->item(r, 0))
            m_list->setItem(r, 0, new QTableWidgetItem(keepGeneric ? QString() : row.help));
        m_list->setItem(r, 1, new QTableWidgetItem(row.code));
        auto *label = new QTableWidgetItem(row.label);
        if (m_kind.rowToolTip)
            label->setToolTip(row.label);
        m_list->setItem(r, 2, label);
        m_list->item(r, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_list->blockSignals(false);
    setRowHeights(rows, true);
}

void LookupWindow::SearchLookupCodes()
{
    SetHourglassPointer();
    QList<LookupRow> rows;
    try {
        // Windows with a search button choose the table by the current item, not by their own
        // table name; 0 stands for no current field and leads to the default source. The others
        // search the table they were tagged with.
        const LookupSource source = m_kind.searchButton
                                        ? SearchSourceFor(CurrentLayout && CurFieldIndex >= 1 && CurFieldIndex <= CurrentLayout->FieldsCount()
                                                              ? CurrentLayout->FieldNumber(CurFieldIndex)
                                                              : 0)
                                        : GenericSource(m_table);
        rows = SearchLookupRows(source, m_text->text());
    } catch (const std::exception &e) {
        SetDefaultPointer();
        MsgBox(QString::fromUtf8(e.what()), MsgStyle::Exclamation, ProgramTitle());
        return;
    }
    SetDefaultPointer();
    // Neither an error nor an empty result touches the list, so the earlier rows and selection
    // remain.
    if (rows.isEmpty()) {
        MsgBox(TextByNumber(1583), MsgStyle::Information, ProgramTitle());
        return;
    }
    fill(rows);
    // fill has only let rows grow; this second pass also shrinks those left too high by the
    // previous rows.
    setRowHeights(rows, false);
    selectRow(1);
}

void LookupWindow::clearSearch()
{
    // An empty text matches the first row in incrementalSearch, so an unblocked clear would select
    // it and put its code into the field.
    m_text->blockSignals(true);
    m_text->clear();
    m_text->blockSignals(false);
}

void LookupWindow::showLookup()
{
    // Showing activates the window: its activation is done here, at once, so
    // that the activation event arriving later does not undo what is typed.
    m_activatedByShow = true;
    show();
    raise();
    activateWindow();
    clearArrows();
    // Opening the window already passes the first row's code to the entry screen when an abstract
    // is open.
    if (dataRows() > 0)
        selectRow(1);
    m_text->setFocus();
}

void LookupWindow::selectRow(int row, bool toTop)
{
    if (row < 1 || row > dataRows())
        return;
    m_list->setCurrentCell(row - 1, 1);
    m_list->selectRow(row - 1);
    if (toTop)
        m_list->scrollToItem(m_list->item(row - 1, 1), QAbstractItemView::PositionAtTop);
    // Called directly because setCurrentCell reports nothing when the row was already current;
    // after a real change followRow runs twice with the same result.
    followRow(row);
}

void LookupWindow::followRow(int row)
{
    // The help number follows the selection even when no abstract is open; the value below does
    // not.
    if (m_kind.helpTopic)
        m_list->setProperty("HelpContextID", helpNumber(row));
    if (!AbstractOpen || row < 1 || row > dataRows())
        return;
    const QString chosen = m_kind.codeChars > 0 ? code(row).left(m_kind.codeChars) : code(row);
    subsystems::entry().SetValueText(chosen);
}

void LookupWindow::incrementalSearch(const QString &text)
{
    const QString wanted = text.toUpper();
    const int n = wanted.size();
    // Takes the first row, in the order now shown, whose label or code begins with the text,
    // ignoring case: "85" stops at the first row starting so. Without a match the selection stays
    // where it was.
    for (int row = 1; row <= dataRows(); ++row) {
        QString rowCode = code(row).toUpper().trimmed();
        if (m_kind.codeChars > 0)
            rowCode = rowCode.left(m_kind.codeChars);
        const QString rowLabel = description(row).toUpper().trimmed();
        if (rowLabel.left(n) == wanted || rowCode.left(n) == wanted) {
            selectRow(row, true);
            return;
        }
    }
}

void LookupWindow::clearArrows()
{
    for (int c = 1; c <= 2; ++c)
        m_list->horizontalHeaderItem(c)->setIcon(QIcon());
}

void LookupWindow::sortBy(int column)
{
    clearArrows();
    const bool ascending = !sortedAscending();
    QList<QList<QString>> rows;
    // The rows are copied out as text, sorted and put back through fill, so the help number
    // travels with its code.
    for (int r = 0; r < dataRows(); ++r)
        rows.append({helpNumber(r + 1), code(r + 1), description(r + 1)});
    const bool generic = m_kind.genericSort;
    // Rows equal in the sorted column keep their previous order, in both directions, so sorting by
    // one column and then another keeps the first as a secondary order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QList<QString> &a, const QList<QString> &b) {
        const QString &x = a.at(column), &y = b.at(column);
        int order;
        double nx, ny;
        if (generic && asNumber(x, nx) && asNumber(y, ny))
            order = nx < ny ? -1 : (nx > ny ? 1 : 0);
        else
            order = generic ? x.compare(y, Qt::CaseInsensitive) : x.compare(y, Qt::CaseSensitive);
        return ascending ? order < 0 : order > 0;
    });
    QList<LookupRow> sorted;
    for (const QList<QString> &r : std::as_const(rows))
        sorted.append({r.at(0), r.at(1), r.at(2)});
    fill(sorted);
    if (column >= 1) {
        const QString picture =
            QDir(AppPath).filePath(QStringLiteral("bitmaps/") + (ascending ? QStringLiteral("up.bmp") : QStringLiteral("dn.bmp")));
        // A missing picture leaves the header without an arrow; the sort itself is already done.
        if (QFile::exists(picture))
            m_list->horizontalHeaderItem(column)->setIcon(QIcon(picture));
    }
    sortedAscending() = ascending;
    // Replaces the heights fill has just worked out, for the first 26 rows at most: 40 pixels when
    // the description is longer than 50 characters, otherwise 16.
    if (m_kind.resizeRowsAfterSort)
        for (int r = 1; r <= std::min(26, dataRows()); ++r)
            m_list->setRowHeight(r - 1, px(description(r).size() > 50 ? 600 : 250));
    // The row that is now first becomes the field's value, whatever was selected before the sort.
    selectRow(1);
}

void LookupWindow::pressOk() { subsystems::entry().PressFieldOk(); }

bool LookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pressOk();
            // Consumed here, so that the line edit does not handle the key as well.
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return true; // they act on release
    }
    if (watched == m_text && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key sends repeated releases; skipping them moves the selection by one row for
        // each real key press.
        if (key->isAutoRepeat())
            return false;
        const int row = currentDataRow();
        if (key->key() == Qt::Key_Up && row > 1)
            selectRow(row - 1);
        else if (key->key() == Qt::Key_Down && row >= 1 && row < dataRows())
            selectRow(row + 1);
    }
    if (watched == m_list && event->type() == QEvent::FocusIn && m_kind.helpTopic && AbstractOpen)
        m_list->setProperty("HelpContextID", helpNumber(currentDataRow()));
    return QWidget::eventFilter(watched, event);
}

void LookupWindow::changeEvent(QEvent *event)
{
    // The flag is tested last, so it is used up by an activation and not by a deactivation. The
    // first activation after showLookup is skipped; later ones go back to row 1.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !std::exchange(m_activatedByShow, false)) {
        clearArrows();
        if (dataRows() > 0)
            selectRow(1);
    }
    QWidget::changeEvent(event);
}

void LookupWindow::closeEvent(QCloseEvent *event)
{
    hide();
    // An ignored close leaves the window hidden but alive, ready for the next opening; while the
    // program ends the close is accepted so that it does not hold up the exit.
    if (AppClosing)
        event->accept();
    else
        event->ignore();
}
