/*
 * Shows one code table at a time and passes the picked code to the entry screen. Both kinds of
 * sheet take the same path: clear the last fill, fill the grid with its signals blocked, place the
 * labels, then finishFill selects the first row, unblocks the signals and lays out the panel.
 * After that, clicks, row changes and Enter go through pick, which writes the value, and accept,
 * which presses the entry screen's OK and closes. The flags m_accepted and m_refused tie these
 * handlers together.
 */
#include "frmCollabLookup.h"

#include "CsVersionOneCodes.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int TwipsPerPixel = 15;
constexpr int GridLeft = 240 / TwipsPerPixel;
constexpr int GridWidth = 8415 / TwipsPerPixel;
constexpr int BulletSize = 45 / TwipsPerPixel;

// The label's height for its word-wrapped text at its width.
int wrappedHeight(const QLabel *label)
{
    // The answer depends on the label's current width, so callers set the width first, with a
    // height of 0, and apply the measured height afterwards.
    return label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
}

} // namespace

frmCollabLookup::frmCollabLookup(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCollabLookup"));
    // Closing also deletes the window, so a plain pointer to it must not be used after the user
    // has picked a code or closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Collaborative Stage Lookup"));

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette white = Picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(white);
    Picture1 = new QWidget(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(white);

    lblSchema = new QLabel(Picture1);
    lblSchema->setObjectName(QStringLiteral("lblSchema"));
    QFont bold = lblSchema->font();
    bold.setBold(true);
    lblSchema->setFont(bold);
    lblTable = new QLabel(Picture1);
    lblTable->setObjectName(QStringLiteral("lblTable"));
    QFont big = bold;
    // Scales the title in proportion to the font in use: a 9-point base gives about 13.1 points.
    big.setPointSizeF(bold.pointSizeF() * 12 / 8.25);
    lblTable->setFont(big);
    // Two elements of each array exist from the start, and clearSheet keeps them. The fills and
    // RearrangeControls rely on this when they use lblNote[0] without a size check.
    for (int i = 0; i < 2; ++i) {
        noteLabel(lblNote, QStringLiteral("lblNote"), i)->hide();
        noteLabel(lblFootnote, QStringLiteral("lblFootnote"), i)->hide();
        bullet(i)->hide();
    }

    MSFlexGrid1 = new QTableWidget(0, 2, Picture1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1); // rows take the measured heights
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setWordWrap(true);
    MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->setGeometry(GridLeft, 0, GridWidth, 100);

    // Counts the lines of a description at the description column's width.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(6240 / TwipsPerPixel, 6720 / TwipsPerPixel, 1575 / TwipsPerPixel, 285 / TwipsPerPixel);
    Text1->hide();

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setSingleStep(50);
    VScroll1->setPageStep(100);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setSingleStep(30);
    HScroll1->setPageStep(50);
    // The panel moves against the bar: a value of 100 puts its top at -100, bringing the part 100
    // pixels down to the viewport's top edge.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture1->move(Picture1->x(), -v); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture1->move(-v, Picture1->y()); });

    // The load: against the right edge of the screen, its full height less 500 twips.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // A screen of 1920 by 1080 gives a window 666 wide and 1047 high with its left edge at 1254. A
    // narrower screen limits the width, and the left edge is then 0.
    const int width = std::min(area.width(), 10000 / TwipsPerPixel);
    resize(width, area.height() - 500 / TwipsPerPixel);
    move(area.width() - width, 0);

    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { pick(row); });
    // Arrow keys pick through this signal, while a move between columns of one row is ignored. A
    // click on a new row reaches pick here and again through cellClicked; once a range has been
    // answered, m_accepted keeps the second call from asking again.
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            pick(row);
    });
    // The clicks before this signal have already run pick, so only the acceptance is left. A
    // refused code keeps the window open.
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (!m_refused)
            accept();
    });
    // Lets eventFilter see Enter before the grid handles the key itself.
    MSFlexGrid1->installEventFilter(this);
}

QLabel *frmCollabLookup::noteLabel(QList<QLabel *> &array, const QString &base, int index)
{
    // Fills any gap up to the index, so an element's object name always carries its own position:
    // asking for index 3 of a two-element array makes (2) and (3).
    while (array.size() <= index) {
        auto *label = new QLabel(Picture1);
        label->setObjectName(QStringLiteral("%1(%2)").arg(base).arg(array.size()));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        array << label;
    }
    return array[index];
}

QLabel *frmCollabLookup::bullet(int index)
{
    while (picBullets.size() <= index) {
        auto *dot = new QLabel(Picture1);
        dot->setObjectName(QStringLiteral("picBullets(%1)").arg(picBullets.size()));
        dot->setAutoFillBackground(true);
        QPalette black = dot->palette();
        black.setColor(QPalette::Window, Qt::black);
        dot->setPalette(black);
        dot->resize(BulletSize, BulletSize);
        picBullets << dot;
    }
    return picBullets[index];
}

// Back to the design: the two elements of each array, hidden; nothing of
// an earlier fill stays.
void frmCollabLookup::clearSheet()
{
    for (QList<QLabel *> *array : {&lblNote, &lblFootnote, &picBullets}) {
        // Deleting a label also takes it off Picture1, its parent, so a shorter sheet shows none
        // of the longer one's labels.
        while (array->size() > 2)
            delete array->takeLast();
        for (QLabel *label : *array) {
            label->clear();
            label->hide();
        }
    }
    // showSheet makes notes bold, while showSchemaSheet sets no font; without this reset a schema
    // sheet's notes could stay bold.
    for (QLabel *label : lblNote + lblFootnote)
        label->setFont(font());
    // The list only borrows labels from lblNote, some of which may just have been deleted, so it
    // must not outlive the clearing.
    m_sheetLabels.clear();
    m_iNotes = 0;
    m_iFootnotes = 0;
    m_accepted = false;
    // The field number is taken once per fill, and pick checks codes against it even if
    // CurFieldIndex changes while the window is open. Field indexes start at 1; 0 stands for no
    // layout or an index outside it.
    m_itemNo = CurrentLayout && CurFieldIndex >= 1 && CurFieldIndex <= CurrentLayout->FieldsCount()
                   ? CurrentLayout->FieldNumber(CurFieldIndex)
                   : 0;
    VScroll1->setValue(0);
    HScroll1->setValue(0);
    Picture1->move(0, 0);
}

void frmCollabLookup::setGridColumns(int columns, int descriptionColumn, int descriptionTwips)
{
    MSFlexGrid1->clear();
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setColumnCount(columns);
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << (c == descriptionColumn ? QStringLiteral("DESCRIPTION") : QStringLiteral("CODE"));
    MSFlexGrid1->setHorizontalHeaderLabels(headers);
    const int description = descriptionTwips / TwipsPerPixel;
    // The code columns share what the description leaves, less 6 pixels. For two columns and 7000
    // twips the description takes 466 pixels and the code 561 - 466 - 6 = 89; for three columns
    // and 3000 twips it is 200 and twice 177. A single column avoids the division by zero.
    const int code = columns > 1 ? std::max(40, (GridWidth - description - 6) / (columns - 1)) : 0;
    for (int c = 0; c < columns; ++c)
        MSFlexGrid1->setColumnWidth(c, c == descriptionColumn ? description : code);
    // The measuring box takes the description column's width and the grid's font.
    Text1->setFont(MSFlexGrid1->font());
    Text1->resize(description, Text1->height());
}

// A description into its cell; the row is as tall as the lines it takes
// at the column's width, times 1.1.
void frmCollabLookup::setRowText(int row, int column, const QString &description)
{
    QString shown = description;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MSFlexGrid1->setItem(row, column, new QTableWidgetItem(shown));
    Text1->setPlainText(shown);
    const QFontMetrics metrics(Text1->font());
    // A line as the grid draws it: the font's line and the cell's margin.
    const qint16 lineTwips = qint16((metrics.lineSpacing() + 2) * TwipsPerPixel);
    // The box is high enough not to limit the text, so only the width decides the wrapping. The 10
    // pixels taken off leave room for the cell's margins. Text1 lends its font here; the measuring
    // itself is done by the font metrics.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, MSFlexGrid1->columnWidth(column) - 10), 1000000),
                                              Qt::TextWordWrap, shown);
    // At least one line, so an empty description still gets a row of normal height.
    const int lines = std::max(1, int(std::ceil(double(bounds.height()) / metrics.lineSpacing())));
    // With a line spacing of 15 pixels a line counts (15 + 2) * 15 = 255 twips. Two lines make
    // 510, times 1.1 is 561 twips, which rounds to a row of 37 pixels.
    const int rowTwips = int(std::lround(qint16(lines * lineTwips) * 1.1));
    MSFlexGrid1->setRowHeight(row, int(std::lround(double(rowTwips) / TwipsPerPixel)));
}

void frmCollabLookup::placeGrid(int belowTop) { MSFlexGrid1->move(GridLeft, belowTop + 10); }

void frmCollabLookup::finishFill()
{
    // The first row is selected while the signals are still blocked. Otherwise opening the window
    // would run pick and write the first code, or ask for a range value, before the user had
    // chosen anything.
    if (MSFlexGrid1->rowCount() > 0) {
        MSFlexGrid1->setCurrentCell(0, 0);
        MSFlexGrid1->selectRow(0);
    }
    MSFlexGrid1->blockSignals(false);
    show();
    // Called directly because refilling a window that is already on screen need not bring a resize
    // event.
    RearrangeControls();
    raise();
    activateWindow();
    MSFlexGrid1->setFocus();
}

void frmCollabLookup::showSheet(const Sheet &sheet)
{
    clearSheet();
    setWindowTitle(sheet.caption);
    lblSchema->setText(sheet.schema);
    lblSchema->move(20, 10);
    lblSchema->adjustSize();
    lblTable->setText(sheet.title.trimmed());
    lblTable->move(30, 30);
    lblTable->adjustSize();
    // This label stays hidden in a surgery sheet but serves as an anchor: with no notes its top of
    // 60 and height of 0 put the grid at 70. RearrangeControls also counts its width.
    lblNote[0]->setGeometry(50, 60, 500, 0);

    // Stays in force until finishFill, so that clearing and filling the grid cannot trigger a
    // pick.
    MSFlexGrid1->blockSignals(true);
    setGridColumns(2, 1, 7000);
    MSFlexGrid1->setRowCount(sheet.rows.size());
    for (int r = 0; r < sheet.rows.size(); ++r) {
        MSFlexGrid1->setItem(r, 0, new QTableWidgetItem(sheet.rows[r].code));
        setRowText(r, 1, sheet.rows[r].description);
    }

    int top = 60, height = 0;
    // Places one text under the previous one, starting with lblNote(1). The first starts at 60; if
    // it is 26 pixels high, the second starts at 60 + 26 + 5 = 91. After the last call, top +
    // height is the bottom edge that the grid goes below.
    auto add = [&](const QString &text, bool isNote) {
        QLabel *label = noteLabel(lblNote, QStringLiteral("lblNote"), m_sheetLabels.size() + 1);
        label->setText(text);
        QFont f = font();
        f.setBold(isNote);
        label->setFont(f);
        if (!m_sheetLabels.isEmpty())
            top += height + 5;
        label->setGeometry(45, top, 500, 0);
        height = wrappedHeight(label);
        label->resize(500, height);
        label->show();
        m_sheetLabels << label;
    };
    for (const QString &note : sheet.notes)
        add(note, true);
    for (const QString &footnote : sheet.footnotes)
        add(footnote, false);
    placeGrid(m_sheetLabels.isEmpty() ? lblNote[0]->y() + lblNote[0]->height() : top + height);
    finishFill();
}

void frmCollabLookup::showSchemaSheet(const SchemaSheet &sheet)
{
    clearSheet();
    setWindowTitle(QStringLiteral("Collaborative Stage Lookup"));
    MSFlexGrid1->blockSignals(true);
    setGridColumns(sheet.columns, sheet.descriptionColumn, 3000);
    MSFlexGrid1->setRowCount(sheet.cells.size());
    for (int r = 0; r < sheet.cells.size(); ++r) {
        // The default height holds for rows whose description was not delivered; setRowText
        // replaces it for the others.
        MSFlexGrid1->setRowHeight(r, MSFlexGrid1->verticalHeader()->defaultSectionSize());
        // A row with fewer cells than columns leaves the rest without items; pick reads a missing
        // first item as an empty code.
        for (int c = 0; c < sheet.columns && c < sheet.cells[r].size(); ++c) {
            if (c == sheet.descriptionColumn && r < sheet.described.size() && sheet.described[r])
                setRowText(r, c, sheet.cells[r][c]);
            else
                MSFlexGrid1->setItem(r, c, new QTableWidgetItem(sheet.cells[r][c]));
        }
    }

    lblSchema->setText(sheet.title);
    lblSchema->move(20, 10);
    lblSchema->adjustSize();
    lblTable->setText(sheet.subtitle);
    lblTable->move(30, 30);
    lblTable->adjustSize();
    lblNote[0]->setGeometry(50, 60, 500, 0);

    // The counters are 16 bits wide, so the sizes are capped before the cast, which could
    // otherwise turn negative and skip the loops.
    m_iNotes = qint16(std::min<qsizetype>(sheet.notes.size(), 32767));
    m_iFootnotes = qint16(std::min<qsizetype>(sheet.footnotes.size(), 32767));
    int top = 60;
    for (int i = 0; i < m_iNotes; ++i) {
        QLabel *note = noteLabel(lblNote, QStringLiteral("lblNote"), i);
        note->setText(sheet.notes[i]);
        if (i > 0)
            top = lblNote[i - 1]->y() + lblNote[i - 1]->height() + 5;
        note->setGeometry(50, top, 500, 0);
        note->resize(500, wrappedHeight(note));
        note->show();
        QLabel *dot = bullet(i);
        dot->move(30, top + 5);
        dot->show();
    }
    for (int i = 0; i < m_iFootnotes; ++i) {
        QLabel *footnote = noteLabel(lblFootnote, QStringLiteral("lblFootnote"), i);
        footnote->setText(sheet.footnotes[i]);
        // A footnote gets only its text here. Its place depends on the final height of the grid,
        // so RearrangeControls positions it and its bullet and shows them.
        footnote->resize(500, footnote->height());
        // Notes and footnotes share one bullet array, notes first: after three notes, the first
        // footnote uses picBullets(3).
        bullet(m_iNotes + i);
    }
    // Without notes this falls back to lblNote[0], whose zero height at 60 puts the grid at 70.
    const QLabel *last = lblNote[std::max(0, m_iNotes - 1)];
    placeGrid(last->y() + last->height());
    finishFill();
}

// Sizes the grid first, then stacks the footnotes under it, then sizes the panel, bars and
// viewport from the result. Each step needs the one before. It keeps no state between calls and
// can therefore run on each resize, with or without a filled sheet.
void frmCollabLookup::RearrangeControls()
{
    MSFlexGrid1->scrollToTop();
    int rows = MSFlexGrid1->horizontalHeader()->height();
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
        rows += MSFlexGrid1->rowHeight(r);
    // The grid shows every row: the viewport scrolls, never the grid.
    MSFlexGrid1->resize(std::max(GridWidth, MSFlexGrid1->horizontalHeader()->length() + 6), rows + 6);

    const int footTop = MSFlexGrid1->y() + MSFlexGrid1->height() + 10;
    int top = footTop, shown = 0;
    for (int i = 0; i < m_iFootnotes && i < lblFootnote.size(); ++i) {
        QLabel *footnote = lblFootnote[i];
        if (i > 0)
            top = lblFootnote[i - 1]->y() + lblFootnote[i - 1]->height();
        footnote->setGeometry(50, top, 500, 0);
        footnote->resize(500, wrappedHeight(footnote));
        footnote->show();
        shown += footnote->height();
        // The offset skips the bullets that belong to the notes.
        if (QLabel *dot = m_iNotes + i < picBullets.size() ? picBullets[m_iNotes + i] : nullptr) {
            dot->move(30, top + 5);
            dot->show();
        }
    }
    const int height = MSFlexGrid1->y() + MSFlexGrid1->height() + shown + 100;
    // Wide enough for the notes, and for the grid's last column.
    const int width = std::max(lblNote[0]->x() + lblNote[0]->width() + 10, MSFlexGrid1->x() + MSFlexGrid1->width() + 10);
    Picture1->resize(width, height);
    VScroll1->setRange(0, height);
    HScroll1->setRange(0, width);

    const int barWidth = VScroll1->sizeHint().width(), barHeight = HScroll1->sizeHint().height();
    const QRect inner = contentsRect();
    // A window smaller than the bars would give negative sizes, hence the lower limit of 0.
    Picture2->setGeometry(0, 0, std::max(0, inner.width() - barWidth), std::max(0, inner.height() - barHeight));
    VScroll1->setGeometry(Picture2->width(), 0, barWidth, Picture2->height());
    HScroll1->setGeometry(0, Picture2->height(), std::max(0, inner.width() - barWidth), barHeight);
    // Keeps the scrolled position over a resize instead of jumping back to the top.
    Picture1->move(-HScroll1->value(), -VScroll1->value());
}

void frmCollabLookup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RearrangeControls();
}

// Returns false for a single code even when it was written, because the window then waits for a
// double-click or Enter. True means a range answer has already closed the window, and the caller
// must not accept again.
bool frmCollabLookup::pick(int row)
{
    // Reset first, so that the flag speaks of this pick only and an earlier refusal does not block
    // a good row.
    m_refused = false;
    if (m_accepted || row < 0 || row >= MSFlexGrid1->rowCount())
        return m_accepted;
    const QTableWidgetItem *item = MSFlexGrid1->item(row, 0);
    const QString code = item ? item->text() : QString();
    const int dash = code.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        QString chosen;
        if (!FitCodeToField(m_itemNo, code, chosen)) {
            m_refused = true; // nothing for OK to accept
            return false;
        }
        subsystems::entry().SetValueText(chosen);
        return false;
    }
    // For "001-988" low is "001" and high is "988"; text after a second dash is dropped. The
    // answer "045" lies within these ends, while "989" brings the question up again. An answer
    // within the ends must also pass FitCodeToField.
    const QString low = code.left(dash);
    const QString high = code.mid(dash + 1).section(QLatin1Char('-'), 0, 0);
    QString answer, chosen;
    for (;;) {
        answer = InputBox(QStringLiteral("Please select a value in the range ") + code, QStringLiteral("Tavrin"), QString());
        // Compared as text, character by character; empty (Cancel) ends the question.
        if (answer.isEmpty() || (answer >= low && answer <= high)) {
            if (FitCodeToField(m_itemNo, answer, chosen))
                break;
        }
    }
    // The value must be in the box before accept presses OK.
    subsystems::entry().SetValueText(chosen);
    accept();
    return true;
}

void frmCollabLookup::accept()
{
    if (m_accepted)
        return;
    // Set before the OK is pressed, so a pick or accept arriving while the entry screen handles it
    // returns at once.
    m_accepted = true;
    subsystems::entry().PressFieldOk();
    close();
}

bool frmCollabLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A single code is written by pick and accepted here; an answered range returns true
            // and was accepted inside pick; a refused code does neither, and the window stays
            // open.
            if (!pick(MSFlexGrid1->currentRow()) && !m_refused)
                accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
