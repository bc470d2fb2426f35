/*
 * Lists the rows of IMPORTLOG in a grid, either all of them or those within a range of dates, and
 * shows the rejected-record text of the current row below it. Each listing runs one query and
 * stores that text in the grid's cells, so moving between rows needs no further query. The date
 * fields are watched through an event filter, which colours them and checks a typed date once the
 * focus has left. The date button tests both dates again before it lists.
 */
#include "frmImportLog.h"
#include "HelpButton.h"

#include "DateForms.h"
#include "DateInputs.h"
#include "ExportSelection.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10200;
// Item data role for the REJECTED text, kept apart from the text the cell displays.
constexpr int RejectedRole = Qt::UserRole + 1;
// Least widths in twips, one for each of the six grid columns and in the same order as the first
// six columns of the query.
const int ColumnWidths[] = {1200, 1300, 1300, 1400, 1500, 4000};

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

frmImportLog::frmImportLog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImportLog"));
    setModal(true);
    Label2 = named(new QLabel, "Label2");
    Label3 = named(new QLabel, "Label3");
    Label4 = named(new QLabel, "Label4");
    lblRejected = named(new QLabel, "lblRejected");
    mskFrom = NewDateInput(this, "mskFrom");
    mskTo = NewDateInput(this, "mskTo");
    cmdSelectDate = named(new QPushButton, "cmdSelectDate");
    cmdSelect = named(new QPushButton, "cmdSelect");
    cmdClose = named(new QPushButton, "cmdClose");
    cmdHelp = named(new QPushButton, "cmdHelp");
    grdLog = named(new QTableWidget, "grdLog");
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog->verticalHeader()->hide();
    txtRejected = named(new QPlainTextEdit, "txtRejected");
    txtRejected->setReadOnly(true);
    txtRejected->setMaximumHeight(Twips(1200));

    auto *range = new QHBoxLayout;
    range->addWidget(Label2);
    range->addWidget(Label3);
    range->addWidget(mskFrom);
    range->addWidget(Label4);
    range->addWidget(mskTo);
    range->addWidget(cmdSelectDate);
    range->addWidget(cmdSelect);
    range->addStretch();
    auto *main = new QVBoxLayout(this);
    main->addLayout(range);
    main->addWidget(grdLog);
    main->addWidget(lblRejected);
    main->addWidget(txtRejected);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    main->addLayout(buttons);

    // Sends the focus events of both date fields through eventFilter.
    for (QLineEdit *input : {mskFrom, mskTo})
        input->installEventFilter(this);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { ListImports(1); });
    connect(cmdSelectDate, &QPushButton::clicked, this, [this] { cmdSelectDate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    // Follows the keyboard as well as the mouse. Only the new row is taken from the signal's
    // arguments.
    connect(grdLog, &QTableWidget::currentCellChanged, this, [this](int row) { showRejected(row); });

    LoadFormTexts();
    // The columns must exist before ListImports places cells in them, and adjustSize comes last so
    // that it takes in the minimum width set here.
    InitLogGrid();
    ListImports(1);
    adjustSize();
    CentreOnScreen(this);
}

void frmImportLog::LoadFormTexts()
{
    setWindowTitle(TextByNumber(140));
    Label2->setText(TextByNumber(144));
    Label3->setText(TextByNumber(96));
    Label4->setText(TextByNumber(95));
    lblRejected->setText(TextByNumber(2257));
    cmdSelectDate->setText(TextByNumber(1788));
    cmdSelect->setText(TextByNumber(1834));
    cmdClose->setText(TextByNumber(226));
    SetHelpCaption(cmdHelp);
    SetDateMask(mskFrom);
    SetDateMask(mskTo);
}

void frmImportLog::InitLogGrid()
{
    grdLog->setColumnCount(6);
    grdLog->setRowCount(1);
    const QChar nl = QLatin1Char('\n');
    grdLog->setHorizontalHeaderLabels({TextByNumber(106), TextByNumber(143), TextByNumber(142) + nl + TextByNumber(100),
                                       TextByNumber(100) + nl + TextByNumber(135),
                                       TextByNumber(100) + nl + TextByNumber(141), TextByNumber(99)});
    int total = 0;
    // The heading's own size hint wins where it is larger: if the table gives 80 pixels and the
    // heading needs 95, the column gets 95. The sum becomes the grid's minimum width, so the
    // columns fit side by side.
    for (int c = 0; c < 6; ++c) {
        // Never narrower than its heading in the language shown.
        const int width = qMax(Twips(ColumnWidths[c]), grdLog->horizontalHeader()->sectionSizeHint(c));
        grdLog->setColumnWidth(c, width);
        total += width;
    }
    grdLog->setMinimumWidth(total + 4);
    grdLog->setCurrentCell(0, 0);
}

// Mode 2 limits the list to the typed dates and expects both to be valid, which
// cmdSelectDate_Click has made sure of. Mode 1 lists everything and ignores the date fields.
void frmImportLog::ListImports(int mode)
{
    QString sql = QStringLiteral("SELECT DATEIMPORTED, AUTHID, ABSCOUNT, ABSIMPORTED, ABSVOIDED, FILENAME, REJECTED "
                                 "FROM IMPORTLOG");
    QVariantList values;
    if (mode == 2) {
        // DATE() drops the time of day, so both end days count in full: with an upper date of
        // 2024-03-31, an import at 14:20 that day is listed. The dates are bound as ISO text in
        // the order of the two placeholders.
        sql += QStringLiteral(" WHERE DATE(DATEIMPORTED) >= ? AND DATE(DATEIMPORTED) <= ?");
        values << ReadTypedDate(DateInputText(mskFrom)).toString(Qt::ISODate)
               << ReadTypedDate(DateInputText(mskTo)).toString(Qt::ISODate);
    }
    QSqlQuery q(RegistryConnection.database());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // The old listing goes before the query runs. A failed query, or one that finds nothing, thus
    // leaves a single blank row and no rejected text.
    grdLog->clearContents();
    grdLog->setRowCount(1);
    txtRejected->clear();
    if (!q.exec()) {
        MsgBox(TextByNumber(2259) + q.lastError().text(), MsgStyle::Critical, TextByNumber(140));
        return;
    }
    int row = 0;
    while (q.next()) {
        grdLog->setRowCount(row + 1);
        for (int c = 0; c < 6; ++c) {
            const QString text = c == 0 ? FormatDisplayDate(q.value(0).toString()) : q.value(c).toString();
            auto *cell = new QTableWidgetItem(text);
            // Every cell of the row gets the seventh query column, which has no grid column of its
            // own.
            cell->setData(RejectedRole, q.value(6).toString());
            grdLog->setItem(row, c, cell);
        }
        ++row;
    }
    grdLog->setCurrentCell(0, 0);
    // Called directly because setCurrentCell gives no signal when cell 0, 0 is already the current
    // one, and the text box was cleared above.
    showRejected(0);
}

// Reads column 0, whichever column is current, since all cells of a row hold the same text. Row -1
// and the blank row have no item and give an empty box.
void frmImportLog::showRejected(int row)
{
    const QTableWidgetItem *cell = row >= 0 ? grdLog->item(row, 0) : nullptr;
    txtRejected->setPlainText(cell ? cell->data(RejectedRole).toString() : QString());
}

void frmImportLog::cmdSelectDate_Click()
{
    const QString from = DateInputText(mskFrom), to = DateInputText(mskTo);
    // Both ends of the range are required. A missing date and an unreadable one get different
    // messages. A first date later than the second passes both tests and simply lists nothing.
    if (IsEmptyDateText(from) || IsEmptyDateText(to)) {
        MsgBox(TextByNumber(1111), MsgStyle::Critical, TextByNumber(140));
        return;
    }
    if (!ReadTypedDate(from).isValid() || !ReadTypedDate(to).isValid()) {
        MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(1083));
        return;
    }
    ListImports(2);
}

bool frmImportLog::eventFilter(QObject *watched, QEvent *event)
{
    auto *input = qobject_cast<QLineEdit *>(watched);
    if (input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus changes caused by switching windows or opening a popup menu are left out, so the
        // message box of checkDate does not start another check by taking the focus.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                SetFocusColors(input);
            } else {
                ResetFocusColors(input);
                // The check waits until the focus change is finished, because it may open a
                // message box and move the focus back. With input as context the call is dropped
                // if the field is destroyed first.
                QTimer::singleShot(0, input, [this, input] { checkDate(input); });
            }
        }
    }
    // The event is only observed here, so the field still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

// Reports an unreadable date and returns the user to the field; an empty field is accepted.
// m_checking blocks a second check that comes due while the message box runs its own event loop.
void frmImportLog::checkDate(QLineEdit *input)
{
    const QString text = DateInputText(input);
    if (m_checking || IsEmptyDateText(text) || ReadTypedDate(text).isValid())
        return;
    m_checking = true;
    MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(1083));
    m_checking = false;
    // OtherFocusReason is not among the reasons eventFilter skips, so the field gets its focus
    // colours again.
    input->setFocus(Qt::OtherFocusReason);
}
