/*
 * Lists the selected abstracts and lets the user sort them, print them or go on to the export. The
 * constructor builds the widgets, then formLoad fills the headings and rows from ExportAbstracts.
 * Columns ties each list position to its heading, width, field and sort order, so a heading click
 * ends in the shared ExportOrder, which cmdPrint_Click hands to the report. The buttons also act
 * on the export window through m_export, which therefore has to outlive this one.
 */
#include "frmExpDtLog.h"

#include "ExportPreviewReport.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"
#include "frmExport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

// An entry's place in Columns is its column index in the list, used by formLoad and by
// lstExport_ColumnClick, so an entry moved there moves its heading, values and order together.
struct Column {
    int heading;        // text number
    // A share of 20 gives a twentieth of the list's width and 5 gives a fifth. The shares in
    // Columns add up to 1.3 widths, so the list scrolls sideways.
    int share;          // width: the list's width divided by this
    const char *source; // the selection's column, nullptr for the project typed
    const char *order;  // ExportOrder when the heading is clicked; empty for the default
};
const Column Columns[] = {
    {1871, 20, "AbsRefID", "AbsRefID"},       {1872, 10, "Abstractor", "Abstractor"},
    {785, 20, nullptr, ""},                   {697, 5, "RepHosp", "RepHosp"},
    {692, 10, "AccNumHosp", "AccNumHosp"},    {693, 10, "SeqNumHosp", "SeqNumHosp"},
    {89, 5, "NAMEX", "Namex"},                {695, 10, "DxDate", "DxDate"},
    {978, 10, "Date1stCont", "Date1stCont"},  {1088, 10, "DateCreated", "DateCreated"},
    {979, 10, "DtCaseComp", "DtCaseComp"},    {1956, 10, "DateOffloaded", "DateOffloaded"},
};
constexpr int ListWidth = 12600; // twips

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

frmExpDtLog::frmExpDtLog(frmExport *exportWindow)
    : QDialog(exportWindow, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_export(exportWindow)
{
    setObjectName(QStringLiteral("frmExpDtLog"));
    setModal(true);
    lstExport = named(new QTreeWidget, "lstExport");
    lstExport->setRootIsDecorated(false);
    lstExport->setUniformRowHeights(true);
    lstExport->setSelectionMode(QAbstractItemView::SingleSelection);
    lstExport->setFixedSize(Twips(ListWidth), Twips(4800));
    // Every click sorts ascending: the view's own toggling stays off.
    lstExport->header()->setSectionsClickable(true);
    lstExport->header()->setSortIndicatorShown(false);
    cmdOK = named(new QPushButton, "cmdOK");
    cmdCancel = named(new QPushButton, "cmdCancel");
    cmdPrint = named(new QPushButton, "cmdPrint");
    // QDialog would otherwise let Enter press one of these buttons while the list has the focus.
    for (QPushButton *b : {cmdOK, cmdCancel, cmdPrint})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdPrint);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lstExport);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstExport->header(), &QHeaderView::sectionClicked, this, [this](int c) { lstExport_ColumnClick(c); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    // Comes after the widgets exist and before the window is sized and centred, because the texts
    // set here decide how large it gets.
    formLoad();
    adjustSize();
    CentreOnScreen(this);
}

void frmExpDtLog::LoadFormTexts()
{
    setWindowTitle(TextByNumber(338));
    cmdOK->setText(TextByNumber(268));
    cmdOK->setToolTip(TextByNumber(340));
    cmdCancel->setText(TextByNumber(269));
    cmdCancel->setToolTip(TextByNumber(339));
    cmdPrint->setText(QStringLiteral("&Print"));
    cmdPrint->setToolTip(QStringLiteral("Send Preview to printer, sorted by column clicked."));
}

void frmExpDtLog::formLoad()
{
    LoadFormTexts();
    ExportOrder.clear();
    lstExport->clear();
    QStringList headings;
    for (const Column &c : Columns)
        headings << TextByNumber(c.heading);
    // Sets the column count as well, so it has to precede the width loop, which asks the header
    // for each heading's size.
    lstExport->setHeaderLabels(headings);
    // Never narrower than the heading in the language shown.
    for (int c = 0; c < int(std::size(Columns)); ++c)
        lstExport->setColumnWidth(c, qMax(Twips(ListWidth) / Columns[c].share, lstExport->header()->sectionSizeHint(c)));
    // Exporting goes on only from a selection the export window still holds.
    cmdOK->setEnabled(m_export->cmdExport->isEnabled());

    if (!ExportAbstracts)
        return;
    // The project is not read from the abstracts: each row shows what is typed in the export
    // window, or "1" when that is blank.
    const QString typed = m_export->txtProject->text().trimmed();
    const QString project = typed.isEmpty() ? QStringLiteral("1") : typed;
    std::shared_ptr<hl::Abstract> selection;
    int n = 0;
    // If opening, counting or moving to the first abstract fails, the window still opens, with its
    // headings and no rows.
    try {
        selection = ExportAbstracts->Open();
        n = selection->RecordCount();
        if (n > 0)
            selection->MoveFirst();
    } catch (const std::exception &) {
        return;
    }
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < n; ++i) {
        auto *row = new QTreeWidgetItem;
        for (int c = 0; c < int(std::size(Columns)); ++c) {
            if (!Columns[c].source) {
                row->setText(c, project);
                continue;
            }
            // A value that cannot be read is passed over; the row goes on.
            try {
                const QVariant v = selection->FieldsByName(QLatin1String(Columns[c].source));
                row->setText(c, v.isNull() ? QString() : v.toString());
            } catch (const std::exception &) {
            }
        }
        // The row is kept before the move to the next abstract, so a failed move ends the list
        // without losing the row just read.
        rows << row;
        try {
            if (!selection->EOF_())
                selection->MoveNext();
        } catch (const std::exception &) {
            break;
        }
    }
    // Added in one call, so the view takes in the whole list at once instead of row by row.
    lstExport->addTopLevelItems(rows);
}

// Cells hold text, so "10" sorts before "9". The project column has an empty order: clicking it
// sorts the list but leaves ExportOrder empty, which cmdPrint_Click then replaces with the
// default.
void frmExpDtLog::lstExport_ColumnClick(int column)
{
    if (column < 0 || column >= int(std::size(Columns)))
        return;
    lstExport->sortItems(column, Qt::AscendingOrder);
    ExportOrder = QLatin1String(Columns[column].order);
}

void frmExpDtLog::cmdOK_Click()
{
    // The export window runs the export once the preview has closed.
    accept();
}

// With both buttons disabled, the export window needs a new Select before it can go on. close()
// ends the dialog as rejected, so cmdPreview_Click does not start the export.
void frmExpDtLog::cmdCancel_Click()
{
    m_export->cmdExport->setEnabled(false);
    m_export->cmdPreview->setEnabled(false);
    m_export->pnlSearch->clear();
    close();
}

void frmExpDtLog::cmdPrint_Click()
{
    // The default is stored in the shared ExportOrder, not just passed on, so it stays in force
    // after the report.
    if (ExportOrder.isEmpty())
        ExportOrder = QString::fromLatin1(DefaultExportOrder);
    RptExPreview(SqlText, ExportOrder);
}

void frmExpDtLog::keyPressEvent(QKeyEvent *event)
{
    // Print is the window's cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdPrint->click();
        // Returning here keeps QDialog from also closing the window, which is what it does with
        // Escape by default.
        return;
    }
    QDialog::keyPressEvent(event);
}
