/*
 * Lists the logged exports and shows the ids, type and cases of the one chosen. Select and Show
 * All set the two criterion flags and meet in search, which runs ListExports; that fills
 * m_logRecords and the grid row for row, makes the first row current and calls grdLog_Click. After
 * that, moving to another row calls it again. grdLog_Click hands the export's stored selection to
 * fillCases, while Print reads the chosen record afresh for its report. m_listing silences the
 * grid's row signal during refills, and m_chosen returns to -1 at the start of each listing.
 */
#include "frmExportLog.h"

#include "DateForms.h"
#include "DateInputs.h"
#include "ExportLogRows.h"
#include "ExportSelection.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredSelection.h"
#include "StoredSelectionModel.h"
#include "Subsystems.h"
#include "ExportLog.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int HelpTopic = 10185;
const int LogWidths[] = {1, 900, 800, 800, 800, 1000, 2800};
const int CaseWidths[] = {500, 1500, 1500, 2000, 1000, 850, 1000, 1000, 1000, 1000};
// The widest value a case column holds where it is wider than a date: the
// medical record number's eleven characters and the offload stamp, a date
// and a time.
const char *const CaseWidest[] = {"", "", "", "", "00000000000", "", "", "", "", "0000-00-00 00:00:00"};

// Hands back the pointer it was given, so a widget can be created, named and stored in its member
// in one expression with its own type kept.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Shared set-up for the log's item widget and the cases' model view: read-only, whole rows, one at
// a time. The row height follows the font, with six pixels to spare.
template <typename View>
View *grid(const char *name)
{
    auto *g = named(new View, name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setHighlightSections(false);
    g->setWordWrap(false);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

void setColumns(QTableWidget *g, const QStringList &titles)
{
    g->setColumnCount(int(titles.size()));
    g->setHorizontalHeaderLabels(titles);
}

// The widths array needs an entry for each title, and so does widest when given, since all are
// read by the same index. The header must already have its sections, because their size hints are
// measured here.
void setWidths(QTableView *g, const QStringList &titles, const int *widths, const char *const *widest = nullptr)
{
    int total = 0;
    for (int c = 0; c < titles.size(); ++c) {
        // A hidden column stays hidden; the others never narrower than their
        // title, a date or the widest value they hold.
        const QString value = widest && *widest[c] ? QString::fromLatin1(widest[c]) : QStringLiteral("00/00/0000");
        const int least = qMax(g->horizontalHeader()->sectionSizeHint(c), g->fontMetrics().horizontalAdvance(value) + 12);
        // A listed width of 1 or less means hidden: the log's first column has 1, so it becomes 0
        // and is hidden though its cells are still filled. Any other width is raised to the least
        // one when it falls short.
        const int width = widths[c] <= 1 ? 0 : qMax(Twips(widths[c]), least);
        g->setColumnWidth(c, width);
        g->setColumnHidden(c, width == 0);
        total += width;
    }
    // Every column shows whole where the screen has room; on a narrower
    // screen the grid scrolls sideways and the window still fits.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen to measure, the room equals the column total, so the minimum below never
    // exceeds the columns themselves.
    const int room = screen ? screen->availableGeometry().width() - Twips(1500) : total;
    g->setMinimumWidth(qMin(total + 4 + g->verticalScrollBar()->sizeHint().width(), room));
}

// Deletes the cell items but keeps the header titles, which a full clear of the widget would drop.
// With rows above 0, the grid shows that many blank rows.
void emptyRows(QTableWidget *g, int rows)
{
    g->clearContents();
    g->setRowCount(rows);
}

// The table takes ownership of each new item and deletes the one it replaces. The row must already
// exist, so emptyRows has to set the row count first.
void setRow(QTableWidget *g, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

frmExportLog::frmExportLog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmExportLog"));
    setModal(true);
    Label2 = named(new QLabel, "Label2");
    Label3 = named(new QLabel, "Label3");
    Label4 = named(new QLabel, "Label4");
    Label7 = named(new QLabel, "Label7");
    Label5 = named(new QLabel, "Label5");
    lblCases = named(new QLabel, "lblCases");
    pnlStatus = named(new QLabel, "pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatus->setMinimumHeight(Twips(315));
    mskFrom = NewDateInput(this, "mskFrom");
    mskTo = NewDateInput(this, "mskTo");
    txtCaseID = named(new QLineEdit, "txtCaseID");
    // Only the digits 0 to 9 can be typed. An empty box is accepted too, and cmdSelect_Click reads
    // it as no case criterion.
    txtCaseID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtCaseID));
    grdLog = grid<QTableWidget>("grdLog");
    txtLog1 = grid<QTableView>("txtLog1");
    m_cases = new StoredSelectionModel(txtLog1);
    txtLog1->setModel(m_cases);
    lstType = named(new QListWidget, "lstType");
    lstType->setSelectionMode(QAbstractItemView::SingleSelection);
    pnlBar = named(new QProgressBar, "pnlBar");
    pnlBar->setRange(0, 100);
    cmdSelect = named(new QPushButton, "cmdSelect");
    cmdShowAll = named(new QPushButton, "cmdShowAll");
    cmdClose = named(new QPushButton, "cmdClose");
    cmdHelp = named(new QPushButton, "cmdHelp");
    cmdPrint = named(new QPushButton, "cmdPrint");
    txtLog = named(new QPlainTextEdit, "txtLog");
    txtLog->setReadOnly(true);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setMaximumHeight(Twips(900));

    auto *criteria = new QHBoxLayout;
    criteria->addWidget(Label2);
    criteria->addWidget(Label3);
    criteria->addWidget(mskFrom);
    criteria->addWidget(Label4);
    criteria->addWidget(mskTo);
    criteria->addSpacing(Twips(300));
    criteria->addWidget(Label7);
    criteria->addWidget(txtCaseID);
    criteria->addStretch();
    criteria->addWidget(cmdSelect);
    criteria->addWidget(cmdShowAll);

    auto *typeColumn = new QVBoxLayout;
    typeColumn->addWidget(Label5);
    typeColumn->addWidget(lstType);
    auto *listing = new QHBoxLayout;
    listing->addWidget(grdLog, 1);
    listing->addLayout(typeColumn);

    auto *ids = new QGridLayout;
    ids->addWidget(lblCases, 0, 0);
    ids->addWidget(txtLog, 1, 0);
    ids->addWidget(cmdPrint, 1, 1, Qt::AlignTop);

    auto *status = new QHBoxLayout;
    status->addWidget(pnlStatus, 2);
    status->addWidget(pnlBar, 1);
    status->addWidget(cmdClose);
    status->addWidget(cmdHelp);

    // Most of the widgets were made without a parent. Adding the layouts to the one set on the
    // dialog makes the dialog their parent, so they are deleted with it.
    auto *main = new QVBoxLayout(this);
    main->addLayout(criteria);
    main->addLayout(listing);
    main->addLayout(ids);
    main->addWidget(txtLog1);
    main->addLayout(status);

    for (QWidget *input : std::initializer_list<QWidget *>{mskFrom, mskTo, txtCaseID, txtLog})
        input->installEventFilter(this);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdShowAll, &QPushButton::clicked, this, [this] { cmdShowAll_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        pnlStatus->clear();
        close();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    // Moving sideways within a row keeps the row number and loads nothing again. A row of -1, from
    // a grid losing its current cell, is ignored, as is every change made while m_listing is set.
    connect(grdLog, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (!m_listing && row >= 0 && row != previousRow)
            grdLog_Click();
    });

    // Texts, column widths and the type list come before adjustSize, because the window is then
    // fixed at the size they ask for. Text set later could no longer widen it.
    LoadFormTexts();
    InitLogGrid();
    InitCaseGrid();
    lstType->addItems(ExportTypeRows());
    // The hint measures the entries, so the list must be filled before its width is fixed.
    lstType->setFixedWidth(lstType->sizeHintForColumn(0) + Twips(400));
    adjustSize();
    setFixedSize(size());
    CentreOnScreen(this);
}

void frmExportLog::LoadFormTexts()
{
    setWindowTitle(TextByNumber(97));
    const std::pair<QLabel *, int> labels[] = {{Label2, 108}, {Label3, 96}, {Label4, 95},
                                               {Label7, 109}, {Label5, 107}, {lblCases, 110}};
    for (const auto &[label, number] : labels)
        label->setText(TextByNumber(number));
    const std::pair<QPushButton *, int> buttons[] = {
        {cmdSelect, 1788}, {cmdShowAll, 1807}, {cmdClose, 226}, {cmdPrint, 192}, {cmdHelp, 42}};
    for (const auto &[button, number] : buttons)
        button->setText(TextByNumber(number));
    SetDateMask(mskFrom);
    SetDateMask(mskTo);
}

void frmExportLog::InitLogGrid()
{
    const QChar nl = QLatin1Char('\n');
    // The order of these seven titles is shared with LogWidths and with the cells ListExports
    // writes; a column added or moved must change in all three. Two-part titles break over two
    // header lines.
    const QStringList titles = {QString(),
                                TextByNumber(106),
                                TextByNumber(98) + nl + TextByNumber(105),
                                TextByNumber(101) + nl + TextByNumber(104),
                                TextByNumber(101) + nl + TextByNumber(103),
                                TextByNumber(100) + nl + TextByNumber(102),
                                TextByNumber(99)};
    setColumns(grdLog, titles);
    setWidths(grdLog, titles, LogWidths);
    grdLog->horizontalHeader()->setStretchLastSection(true);
    // The single blank row is only for show. m_listedCount stays 0 beside it, which is how
    // grdLog_Click knows that no export stands behind the row.
    emptyRows(grdLog, 1);
    m_listedCount = 0;
}

void frmExportLog::InitCaseGrid()
{
    setWidths(txtLog1, CaseGridTitles(), CaseWidths, CaseWidest);
    m_cases->clear();
}

void frmExportLog::setBar(int percent, bool showText)
{
    pnlBar->setValue(percent);
    pnlBar->setTextVisible(showText);
}

// ------------------------------------------------------------------ listing

void frmExportLog::clearCases()
{
    txtLog->clear();
    m_cases->clear();
}

// Both criteria may be given together: the date range then goes into the query and the case id
// filters its result. The flags are cleared first and set only once the dates have passed, so a
// refused Select leaves neither of them on.
void frmExportLog::cmdSelect_Click()
{
    m_byDateRange = m_byCaseId = false;
    clearCases();
    const QString from = DateInputText(mskFrom), to = DateInputText(mskTo);
    const bool hasFrom = !IsEmptyDateText(from), hasTo = !IsEmptyDateText(to);
    // One date alone makes no range. The focus goes to the missing one and nothing is searched,
    // without a message.
    if (hasTo && !hasFrom)
        return mskFrom->setFocus(Qt::OtherFocusReason);
    if (hasFrom && !hasTo)
        return mskTo->setFocus(Qt::OtherFocusReason);
    if (hasFrom) {
        // A date not read yet (Select pressed straight from the box) is
        // checked here: the range compares dates, never texts.
        for (QLineEdit *box : {mskFrom, mskTo}) {
            if (!ReadTypedDate(DateInputText(box)).isValid()) {
                MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(97));
                ClearDateInput(box);
                return box->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    m_byDateRange = hasFrom && hasTo;
    m_byCaseId = !txtCaseID->text().trimmed().isEmpty();
    if (!m_byDateRange && !m_byCaseId) {
        MsgBox(TextByNumber(1020) + QLatin1Char('\n') + TextByNumber(1021), MsgStyle::Critical, TextByNumber(97));
        return;
    }
    search();
}

void frmExportLog::cmdShowAll_Click()
{
    m_byDateRange = m_byCaseId = false;
    clearCases();
    search();
}

// Expects the criterion flags to be set by the caller. The pointer is restored after ListExports
// on every path, since a failed query there returns normally with a count of 0 and is shown as an
// empty listing.
void frmExportLog::search()
{
    pnlStatus->setText(TextByNumber(1022));
    // Painted at once, because the query below keeps the event loop from running and the text
    // would otherwise appear only after the search.
    pnlStatus->repaint();
    SetHourglassPointer();
    ListExports();
    // The result text is written after ListExports because loading the first export's cases clears
    // the status line on success.
    if (m_listedCount == 1) {
        pnlStatus->setText(TextByNumber(1024));
    } else if (m_listedCount > 1) {
        pnlStatus->setText(QLatin1Char(' ') + QString::number(m_listedCount) + TextByNumber(1025));
    } else {
        m_listing = true;
        emptyRows(grdLog, 1);
        m_listing = false;
        pnlStatus->setText(TextByNumber(1023));
        setBar(0, false);
    }
    SetDefaultPointer();
    // Column 1 is the first visible one. The row does not change here, so the cases are not loaded
    // a second time.
    if (grdLog->currentRow() >= 0)
        grdLog->setCurrentCell(grdLog->currentRow(), 1);
}

// Forgets the previous listing before querying, so that each early return leaves a count of 0, no
// records and nothing chosen for Print. The case id is matched here, against the REGIDS text of
// every row fetched, and not in the query.
void frmExportLog::ListExports()
{
    lstType->clearSelection();
    lstType->setCurrentRow(-1);
    lblCases->setText(TextByNumber(110));
    m_chosen = -1;
    m_listedCount = 0;
    m_logRecords.clear();

    const QString sql = ExportLogQuery(m_byDateRange);
    m_currentSql = sql;
    QSqlQuery q(RegistryConnection.database());
    // Rows are read once from front to back and copied into records. The copies outlive the query,
    // which is finished before another one may run for the chosen export.
    q.setForwardOnly(true);
    q.prepare(sql);
    if (m_byDateRange) {
        // The values are bound by position, from before to, and as ISO text. cmdSelect_Click has
        // already made sure that both boxes hold valid dates.
        q.addBindValue(ReadTypedDate(DateInputText(mskFrom)).toString(Qt::ISODate));
        q.addBindValue(ReadTypedDate(DateInputText(mskTo)).toString(Qt::ISODate));
    }
    if (!q.exec()) {
        MsgBox(TextByNumber(2540) + q.lastError().text(), MsgStyle::Critical, TextByNumber(97));
        return;
    }
    QVector<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    q.finish();
    if (rows.isEmpty())
        return;

    if (m_byCaseId) {
        const QString key = RegIdsKey(txtCaseID->text());
        setBar(0, true);
        for (int i = 0; i < rows.size(); ++i) {
            if (RegIdsContain(rows[i].value(QStringLiteral("REGIDS")).toString(), key))
                m_logRecords << rows[i];
            // Progress counts the rows examined, not those that match: with three rows the bar
            // goes to 33, 67 and 100.
            setBar(int(std::lround(100.0 * (i + 1) / rows.size())), true);
        }
        if (m_logRecords.isEmpty())
            return;
    } else {
        m_logRecords = rows;
    }
    // From here on, grid row r and m_logRecords[r] are the same export. grdLog_Click and Print
    // rely on that, so the grid must not be sorted or filtered on its own.
    m_listedCount = int(m_logRecords.size());
    pnlStatus->setText(TextByNumber(1010));
    setBar(0, true);
    m_listing = true;
    emptyRows(grdLog, m_listedCount);
    for (int r = 0; r < m_listedCount; ++r) {
        const QSqlRecord &row = m_logRecords[r];
        setRow(grdLog, r,
               {row.value(QStringLiteral("OFFLOADID")).toString(),
                FormatDisplayDate(row.value(QStringLiteral("DATEEXPORTED")).toString()),
                row.value(QStringLiteral("AUTHID")).toString(), row.value(QStringLiteral("TYPE")).toString(),
                row.value(QStringLiteral("ABSCOUNT")).toString(), MarkedText(row.value(QStringLiteral("MARKED"))),
                row.value(QStringLiteral("FILENAME")).toString()});
        // Rounding can reach 100 early, and the bar is then left alone: with 300 rows, row 299
        // gives 99.67, rounded to 100, and the last row skips the update.
        if (pnlBar->value() < 100)
            setBar(int(std::lround(100.0 * (r + 1) / m_listedCount)), true);
    }
    // The row is made current with the signal silenced and then loaded by a direct call. That
    // loads the first export exactly once, even if row 0 was current before and the signal handler
    // would have seen no change of row.
    grdLog->setCurrentCell(0, 1);
    m_listing = false;
    grdLog_Click();
}

// -------------------------------------------------------------- the chosen

void frmExportLog::grdLog_Click()
{
    const int row = grdLog->currentRow();
    if (m_listedCount == 0 || row < 0 || row >= m_logRecords.size())
        return;
    // The old cases go first, so an export without a stored selection, or one whose selection is
    // refused or fails, does not appear with the cases of the one before it.
    m_cases->clear();
    m_chosen = row;
    const QSqlRecord &log = m_logRecords[row];
    const QTableWidgetItem *date = grdLog->item(row, 1);
    lblCases->setText(TextByNumber(1033) + QLatin1Char(' ') + (date ? date->text() : QString()) + QLatin1Char('.'));
    txtLog->setPlainText(log.value(QStringLiteral("REGIDS")).toString());
    const int count = log.value(QStringLiteral("ABSCOUNT")).toInt();

    const QVariant stored = log.value(QStringLiteral("SQLTEXT"));
    if (stored.isNull() || stored.toString().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No details available for this export."));
    } else {
        m_currentSql = stored.toString();
        fillCases(m_currentSql, count);
    }
    // The list shows the export's type and is not a criterion. A type without a row of its own
    // gives a negative number and leaves nothing highlighted.
    lstType->clearSelection();
    lstType->setCurrentRow(-1);
    const int typeRow = ExportTypeRow(log.value(QStringLiteral("TYPE")).toString().trimmed());
    if (typeRow >= 0)
        lstType->setCurrentRow(typeRow);
}

// The stored text is checked before it is run: an empty refusal lets it through, and any other is
// shown as the reason. count is the ABSCOUNT from the log, handed to the model along with the
// text. The status line is cleared and the bar filled only on success.
void frmExportLog::fillCases(const QString &sql, int count)
{
    const QString refusal = StoredSelectionRefusal(RegistryConnection, sql);
    if (!refusal.isEmpty()) {
        MsgBox(TextByNumber(2541) + refusal + QLatin1Char('.'), MsgStyle::Critical, TextByNumber(97));
        return;
    }
    // Rows are read as the grid shows them: one page now, however many
    // abstracts the export logged.
    QString failure;
    if (!m_cases->show(sql, count, &failure)) {
        MsgBox(TextByNumber(2542) + failure, MsgStyle::Critical, TextByNumber(97));
        return;
    }
    txtLog1->scrollToTop();
    txtLog1->setCurrentIndex(m_cases->index(0, 0));
    pnlStatus->clear();
    setBar(100, true);
}

void frmExportLog::cmdPrint_Click()
{
    // Nothing is chosen before a listing finds an export.
    if (m_chosen < 0 || m_chosen >= m_logRecords.size())
        return;
    ExportLogRow row;
    try {
        // The record is read again by its id, so the report uses the log as it is now and not the
        // copy kept since the listing. An offloadId of 0 ends the print without a message.
        row = ReadExportLogRow(m_logRecords[m_chosen].value(QStringLiteral("OFFLOADID")).toLongLong());
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2540) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(97));
        return;
    }
    if (row.offloadId == 0)
        return;
    // An export without a stored selection prints its header and no rows.
    if (!row.sqlText.trimmed().isEmpty()) {
        // Print makes this check itself, because a selection refused in fillCases still leaves its
        // export chosen.
        const QString refusal = StoredSelectionRefusal(RegistryConnection, row.sqlText);
        if (!refusal.isEmpty()) {
            MsgBox(TextByNumber(2541) + refusal + QLatin1Char('.'), MsgStyle::Critical, TextByNumber(97));
            return;
        }
    }
    subsystems::reports().ShowTransmittalReport(row.sqlText, row);
}

// ------------------------------------------------------------------ inputs

bool frmExportLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching windows or opening a popup does not count as leaving a box. Without this, a
    // message box taking the focus would recolour the input and start another date check.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn) {
        SetFocusColors(widget);
    } else {
        ResetFocusColors(widget);
        if (widget == mskFrom || widget == mskTo) {
            auto *box = static_cast<QLineEdit *>(widget);
            // The check waits until the focus change is complete, since it may open a message or
            // move the focus itself. The box is the timer's context, so the call is dropped if the
            // box is destroyed first.
            QTimer::singleShot(0, box, [this, box] { checkDate(box); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmExportLog::checkDate(QLineEdit *input)
{
    // The message box below runs its own event loop, in which a check already queued for the other
    // date box could fire. The flag makes that one return at once, so two messages never stack up.
    if (m_checking)
        return;
    QLineEdit *other = input == mskFrom ? mskTo : mskFrom;
    const QString text = DateInputText(input);
    if (IsEmptyDateText(text)) {
        // A range is never left half typed.
        ClearDateInput(other);
        return;
    }
    if (ReadTypedDate(text).isValid()) {
        // Leaving a valid end date while the start is empty sends the user to the start. A valid
        // start with no end is left alone here, because the end is normally typed next; Select
        // catches it if it stays missing.
        if (input == mskTo && IsEmptyDateText(DateInputText(mskFrom)))
            mskFrom->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_checking = true;
    MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(97));
    m_checking = false;
    ClearDateInput(input);
    input->setFocus(Qt::OtherFocusReason);
}
