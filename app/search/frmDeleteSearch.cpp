/*
 * Searches for abstracts to delete and lists them in a grid of ticks. cmdRetrieve_Click copies the
 * boxes into a DeleteCriteria, runs the resulting query through the shared recordset and fills the
 * grid row by row; cmdOk_Click hands the whole window to RunDeleteCommand. The Columns table
 * drives headings, widths and cell values, with a few columns handled by their index. Unlike the
 * find window, this one has no hidden flags: the text in a box is itself the criterion.
 */
#include "frmDeleteSearch.h"
#include "HelpButton.h"

#include "CriterionBoxes.h"
#include "DateForms.h"
#include "DeleteCommand.h"
#include "DeleteSearchQuery.h"
#include "ListingQuery.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "RowValues.h"
#include "SearchWidgets.h"
#include "SharedRecordset.h"
#include "Subsystems.h"
#include "TickGrid.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10120;

// Describes one grid column. A null field means that the value is not read from a single fixed
// column: the tick, the personal id and the histology pair.
struct Column {
    const char *header; // a fixed text, or empty for a numbered one
    int text;           // the header's text number, 0 for none
    const char *field;  // the column of ABSTRACTS
    // The column takes this fraction of the grid's visible width, so a larger number makes it
    // narrower.
    int divisor;
};

// The position in this table is the grid column. Columns 4, 13 and 17 are also named by number in
// header and rowTexts, so inserting or moving an entry means changing those numbers too.
const Column Columns[] = {
    {"Select", 0, nullptr, 20},        {"", 89, "NAMEX", 5},           {"", 691, "ABSREFID", 15},
    {"", 149, "BirthDate", 10},        {"", 0, nullptr, 10},           {"", 178, "sex", 20},
    {"", 692, "AccNumHosp", 10},       {"", 693, "SeqNumHosp", 10},    {"", 694, "Date1stCont", 10},
    {"", 695, "DxDate", 10},           {"", 696, "PSite", 10},         {"", 697, "RepHosp", 10},
    {"", 698, "Lateral", 10},          {"", 700, nullptr, 10},         {"", 701, "MedRecNum", 10},
    {"", 702, "DateLastContact", 10},  {"Vital Status", 0, "vitalstatus", 10},
    {"Date Offloaded", 0, "DateOffLoaded", 5},
};
constexpr int ColumnCount = int(sizeof Columns / sizeof Columns[0]);

QString header(int column)
{
    // The heading of the personal id is set at run time and so cannot stand in the table.
    if (column == 4)
        return PIDLabel;
    const Column &c = Columns[column];
    return c.text ? TextByNumber(c.text) : QString::fromLatin1(c.header);
}

// The row's 17 shown values after the tick column, as stored.
QStringList rowTexts(const db::Recordset &row)
{
    QStringList cells;
    // Starts at 1 because column 0 is the tick; the value for grid column n therefore lands at
    // index n - 1.
    for (int column = 1; column < ColumnCount; ++column) {
        // PIDColumn names the source of the personal id, with SOCSEC used when it is empty. Column
        // 13 joins two fields with a slash, so histology 8140 and behavior 3 show as "8140/3", and
        // a row with neither still shows the slash.
        if (column == 4)
            cells << RowText(row, PIDColumn.isEmpty() ? QStringLiteral("SOCSEC") : PIDColumn);
        else if (column == 13)
            cells << RowText(row, QStringLiteral("HistTypeICDO3")) + QLatin1Char('/')
                         + RowText(row, QStringLiteral("BehaviorICDO3"));
        else if (column == 17) // an administrative date: shown in the order of the language
            cells << FormatDisplayDate(RowText(row, QStringLiteral("DateOffLoaded")));
        else
            cells << RowText(row, QString::fromLatin1(Columns[column].field));
    }
    return cells;
}

} // namespace

frmDeleteSearch::frmDeleteSearch(QWidget *parent)
    : SearchWindow("frmDeleteSearch", Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, 12075, 8280, parent)
{
    setWindowTitle(QStringLiteral("Delete Search (checked abstracts to be deleted)"));

    auto *options = new QHBoxLayout;
    const char *optionTexts[] = {"All", "Complete abstracts only", "Incomplete abstracts only"};
    MakeCompletionOptions(optAll, this, options, [this] { txtNamex->setFocus(); });
    for (int i = 0; i < 3; ++i)
        optAll[i]->setText(QString::fromLatin1(optionTexts[i]));
    options->addStretch();
    optAll[0]->setChecked(true);

    auto *frame = Named(new QGroupBox(QStringLiteral("Item Value"), this), "SSFrame1");
    txtNamex = EntryBox(frame, "txtNamex");
    // Only the text colour of a copy of the box's own palette is changed, so the other colours
    // stay as they were.
    QPalette blue = txtNamex->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 128));
    txtNamex->setPalette(blue);
    txtAbstractor = EntryBox(frame, "txtAbstractor", 10);
    txtCaseId = EntryBox(frame, "txtCaseId", 10);
    txtCaseId2 = EntryBox(frame, "txtCaseId2", 10);
    txtDOff = EntryBox(frame, "txtDOff");
    txtHosp = EntryBox(frame, "txtHosp");
    SetSearchDateMask(txtDOff);

    // No flag is passed for these boxes; the criteria are read straight from their texts.
    boxes()->add(txtNamex, nullptr);
    boxes()->add(txtCaseId, nullptr, CriterionBoxes::NumericKeys);
    boxes()->add(txtCaseId2, nullptr, CriterionBoxes::NumericKeys);
    boxes()->add(txtDOff, nullptr, CriterionBoxes::AnyKeys, true);
    boxes()->add(txtHosp, nullptr);
    // The abstractor box keeps its colours; its letters are still upper case.
    boxes()->add(txtAbstractor, nullptr, CriterionBoxes::AnyKeys, false, false);

    auto *ids = new QHBoxLayout;
    ids->setContentsMargins(0, 0, 0, 0);
    ids->addWidget(txtCaseId);
    ids->addWidget(new QLabel(QStringLiteral("to")));
    ids->addWidget(txtCaseId2);
    // The two id boxes and the word between them are wrapped in one widget, because BoxColumn
    // places a single widget under its caption.
    auto *idBoxes = new QWidget(frame);
    idBoxes->setLayout(ids);

    auto *detail = new QGridLayout(frame);
    detail->addLayout(BoxColumn(QStringLiteral("Name"), txtNamex,
                                QStringLiteral("Ex: Vivaviz,Reder,E  [Partial name search allowed]")), 0, 0, 1, 2);
    detail->addLayout(BoxColumn(QStringLiteral("Abstracted by"), txtAbstractor, QStringLiteral("Ex: DOE")), 0, 2);
    detail->addLayout(BoxColumn(QStringLiteral("Abstract ID "), idBoxes, QStringLiteral("Ex: 1234567890")), 1, 0);
    detail->addLayout(BoxColumn(QStringLiteral("DateOffloaded"), txtDOff, QStringLiteral(" mm/dd/ccyy")), 1, 1);
    detail->addLayout(BoxColumn(QStringLiteral("Reporting Hospital"), txtHosp, QStringLiteral("Ex: 123456")), 1, 2);

    cmdRetrieve = Button(QStringLiteral("&Query"), "cmdRetrieve", this);
    cmdRetrieve->setToolTip(QStringLiteral("Select Abstracts to Delete."));
    cmdOk = Button(QStringLiteral("&Delete Abstracts"), "cmdOk", this);
    cmdOk->setToolTip(QStringLiteral("Delete Abstracts selected."));
    cmdCancel = Button(QStringLiteral("&Close"), "cmdCancel", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    lblQueryStatus = StatusLabel(this);
    QGridLayout *buttons =
        commandColumn({{cmdRetrieve, cmdHelp}, {cmdOk, cmdCancel}}, new QLabel(QStringLiteral("Query Results:")));

    MSFlexGrid1 = new TickGrid(this);
    MSFlexGrid1->setToolTip(QStringLiteral("Click Select column heading to toggle selection of all."));
    MSFlexGrid1->setColumnCount(ColumnCount);
    // With no labels set, a table shows its column numbers as headings; this leaves them blank
    // until the first query.
    MSFlexGrid1->clearCells();

    arrange(frame, buttons, MSFlexGrid1)->insertLayout(0, options);

    connectCommands();
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
}

void frmDeleteSearch::Form_Activate()
{
    clearCriteria({txtNamex, txtCaseId, txtHosp, txtAbstractor});
    // The search starts again with all abstracts, whatever their completion.
    optAll[0]->setChecked(true);
}

void frmDeleteSearch::cmdRetrieve_Click()
{
    lblQueryStatus->setText(TextByNumber(690));
    SearchSql.clear();
    // Old rows go before the query runs, so a search that finds nothing or cannot run leaves no
    // earlier rows that could still be deleted.
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setColumnCount(ColumnCount);
    QStringList headers;
    for (int column = 0; column < ColumnCount; ++column) {
        headers << header(column);
        // The widths are worked out again for each query from the current size: at 1000 visible
        // pixels a divisor of 20 gives 50, 15 gives 67 and 5 gives 200. Together the columns are
        // wider than the view, so the grid scrolls sideways.
        MSFlexGrid1->setColumnWidth(column, qRound(double(MSFlexGrid1->viewport()->width()) / Columns[column].divisor));
    }
    MSFlexGrid1->setHorizontalHeaderLabels(headers);

    // The adjusted name is put back in the box before the criteria are read, so the box shows what
    // was searched. An empty box is left alone, since it means no criterion.
    if (!txtNamex->text().isEmpty())
        txtNamex->setText(AsteriskRule(txtNamex->text()));
    if (!txtHosp->text().isEmpty())
        txtHosp->setText(HospitalRule(txtHosp->text()));

    DeleteCriteria c;
    c.nameText = txtNamex->text();
    c.firstId = txtCaseId->text();
    c.lastId = txtCaseId2->text();
    c.hospText = txtHosp->text();
    c.abstractor = txtAbstractor->text();
    c.dateOffloaded = MaskedText(txtDOff);
    // 1 is the choice of complete abstracts, 2 that of incomplete ones, and 0 covers all.
    c.completion = optAll[1]->isChecked() ? 1 : optAll[2]->isChecked() ? 2 : 0;
    const SearchQuery query = BuildDeleteSearchQuery(c);
    // m_lastQuery and SqlText keep the statement without an order, while SearchSql is the ordered
    // one that is run for the grid.
    m_lastQuery = query.sql;
    SqlText = query.sql;
    SearchSql = query.sql + QStringLiteral(" ORDER BY NAMEX");

    // A query that is not runnable is never opened and counts as no rows.
    const int n = query.runnable ? OpenSharedRecordset(RegistryConnection, SearchSql, query.params) : 0;
    // The shared recordset may still be open from an earlier search, so its state counts only when
    // this query was runnable. This also tells a search that ran and found nothing from one that
    // did not run.
    m_listingRan = query.runnable && SharedRecordset.isOpen();
    ShowFoundCount(*lblQueryStatus, n, 728);
    // The headings are already set, so an empty result shows them above an empty grid. Leaving
    // here also avoids setting a busy pointer that would have to be reset.
    if (n == 0)
        return;
    SetHourglassPointer();
    // The rows must exist before the cells are set, because setItem does not add rows.
    MSFlexGrid1->setRowCount(n);
    VisitSharedRows(n, [this](int row, const db::Recordset &shared) {
        const QStringList cells = rowTexts(shared);
        for (int column = 1; column < ColumnCount; ++column)
            MSFlexGrid1->setItem(row, column, new QTableWidgetItem(cells.value(column - 1)));
        // Every found row starts out ticked, so the user removes the ticks of the abstracts to
        // keep. The call also creates the first cell, which the loop above leaves out.
        MSFlexGrid1->setTicked(row, true);
    });
    SetDefaultPointer();
}

void frmDeleteSearch::cmdOk_Click()
{
    // The command gets the window itself, so it works on the grid's ticks as they stand at the
    // click.
    RunDeleteCommand(*this);
}
