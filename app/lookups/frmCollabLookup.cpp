#include "frmCollabLookup.h"

#include "ProgramState.h"
#include "Subsystems.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

frmCollabLookup::frmCollabLookup(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCollabLookup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Collaborative Stage Lookup"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_viewport = new QScrollArea(this);
    m_viewport->setObjectName(QStringLiteral("Picture2"));
    m_viewport->setWidgetResizable(true);
    m_viewport->setStyleSheet(QStringLiteral("QScrollArea, #Picture1 { background: white; }"));
    outer->addWidget(m_viewport);
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("Picture1"));
    m_layout = new QVBoxLayout(m_panel);
    m_schema = new QLabel(m_panel);
    m_schema->setObjectName(QStringLiteral("lblSchema"));
    QFont bold = m_schema->font();
    bold.setBold(true);
    m_schema->setFont(bold);
    m_table = new QLabel(m_panel);
    m_table->setObjectName(QStringLiteral("lblTable"));
    QFont big = bold;
    big.setPointSizeF(bold.pointSizeF() * 1.45);
    m_table->setFont(big);
    m_grid = new QTableWidget(0, 2, m_panel);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("DESCRIPTION")});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(1, 7000 / 15);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->addWidget(m_schema);
    m_layout->addWidget(m_table);
    m_layout->addWidget(m_grid);
    m_layout->addStretch();
    m_viewport->setWidget(m_panel);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int width = std::min(area.width(), 10000 / 15);
    resize(width, area.height() - 500 / 15);
    move(area.width() - width, 0);

    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { pick(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            pick(row);
    });
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
}

void frmCollabLookup::showSheet(const Sheet &sheet)
{
    setWindowTitle(sheet.caption);
    m_schema->setText(sheet.schema);
    m_table->setText(sheet.title.trimmed());
    qDeleteAll(m_notes);
    m_notes.clear();
    int at = m_layout->indexOf(m_grid);
    auto addNote = [&](const QString &text, bool isNote) {
        auto *label = new QLabel(text, m_panel);
        label->setObjectName(QStringLiteral("lblNote(%1)").arg(m_notes.size() + 1));
        label->setWordWrap(true);
        label->setFixedWidth(500);
        QFont font = label->font();
        font.setBold(isNote);
        label->setFont(font);
        m_layout->insertWidget(at++, label);
        m_notes << label;
    };
    for (const QString &note : sheet.notes)
        addNote(note, true);
    for (const QString &footnote : sheet.footnotes)
        addNote(footnote, false);

    const QFontMetrics metrics(m_grid->font());
    const int line = metrics.lineSpacing() + 2;
    m_grid->blockSignals(true);
    m_grid->setRowCount(sheet.rows.size());
    int total = m_grid->horizontalHeader()->height();
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const Row &row = sheet.rows.at(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(row.code));
        m_grid->setItem(r, 1, new QTableWidgetItem(row.description));
        const QRect bounds = metrics.boundingRect(QRect(0, 0, m_grid->columnWidth(1) - 6, 100000), Qt::TextWordWrap,
                                                  row.description);
        const int lines = std::max(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
        m_grid->setRowHeight(r, int(std::lround(lines * line * 1.1)));
        total += m_grid->rowHeight(r);
    }
    m_grid->setFixedHeight(total + 6);
    m_grid->setFixedWidth(m_grid->columnWidth(0) + m_grid->columnWidth(1) + 6);
    if (!sheet.rows.isEmpty()) {
        m_grid->setCurrentCell(0, 0);
        m_grid->selectRow(0);
    }
    m_grid->blockSignals(false);
    show();
    raise();
    activateWindow();
    m_grid->setFocus();
}

void frmCollabLookup::pick(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const QTableWidgetItem *item = m_grid->item(row, 0);
    subsystems::entry().SetValueText(item ? item->text() : QString());
}

void frmCollabLookup::accept()
{
    subsystems::entry().PressFieldOk();
    close();
}

bool frmCollabLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick(m_grid->currentRow());
            accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
