/*
 * Shows the results of the latest edit run in a modal grid, with rows for the active projects
 * first and one row per edit below them. The first showing calls fill, which rereads the edit
 * list, writes the header, adds both kinds of rows and finally puts the column totals under the
 * titles. The Results table supplies each column's title, width and status bits, so these stay
 * together. The editable list at the bottom writes its text straight into CurrentConfig.DebugEdit.
 */
#include "frmEdSetRslt.h"

#include "BridgeState.h"
#include "EditGrid.h"
#include "EngineStartup.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ResultColumns = 10; // 0 the names, 1-9 the results
// Project rows fill only this column or FailColumn, so both numbers must match the positions in
// Results.
constexpr int PassColumn = 1;
constexpr int FailColumn = 2;
constexpr int MultiFieldRun = 4;

// A result column: its title lines (text numbers, 0 a blank line), its
// width and the bits of an edit's run status that make it "Yes".
struct ResultColumn {
    int lines[3];
    int width;
    // Any one of the bits is enough: 0x208 is 0x200 + 0x8, so a status with either shows "Yes".
    // Column 0 holds names and is never tested.
    int mask;
};
constexpr ResultColumn Results[ResultColumns] = {
    {{0, 0, 0}, 4200, 0},
    {{939, 0, 0}, 400, 0x1},
    {{940, 0, 0}, 400, 0x2},
    {{941, 0, 0}, 430, 0x4},
    {{942, 943, 0}, 400, 0x208},
    {{875, 944, 0}, 480, 0x10},
    {{875, 940, 0}, 400, 0x20},
    {{945, 941, 0}, 450, 0x40},
    {{946, 872, 947}, 590, 0x80},
    {{948, 947, 0}, 585, 0x100},
};

// Keeps 0 from being looked up as a text number.
QString line(int number) { return number == 0 ? QString() : TextByNumber(number); }

// Each word ends in a blank, so flags 3 gives "SKIPEMPTY SKIPFAIL ". With none of the three bits
// set the result is empty, and headerText leaves the line out.
QString runFlagWords(int flags)
{
    QString words;
    if (flags & 1)
        words += QStringLiteral("SKIPEMPTY ");
    if (flags & 2)
        words += QStringLiteral("SKIPFAIL ");
    if (flags & 0x80)
        words += QStringLiteral("SUPPRESSWARN ");
    return words;
}

// The edit list read again from the engine for the run statuses of the
// latest run, keeping the option words held in memory: words confirmed in
// the individual-edit window and not yet applied would otherwise be lost.
void refreshEditList()
{
    // Keyed by edit name, so an option word finds its edit even if the reloaded list has another
    // order. If a name occurs twice, the later word serves for both.
    QMap<QString, int> words;
    // Edits count from 1; entry 0 is passed over here and in fill.
    for (int i = 1; i < EditList.size(); ++i)
        words.insert(EditList[i].EditName, EditList[i].OptionWord);
    LoadEditList();
    for (int i = 1; i < EditList.size(); ++i) {
        // An edit that was not in memory before keeps the word just read from the engine.
        const auto kept = words.constFind(EditList[i].EditName);
        if (kept != words.constEnd())
            EditList[i].OptionWord = kept.value();
    }
}

} // namespace

frmEdSetRslt::frmEdSetRslt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdSetRslt"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(TextByNumber(272));

    pnlESRslt = new QLabel(this);
    pnlESRslt->setObjectName(QStringLiteral("pnlESRslt"));
    pnlESRslt->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Names from the edit set appear as they are; the label would otherwise interpret anything
    // that looks like markup.
    pnlESRslt->setTextFormat(Qt::PlainText);
    pnlESRslt->setMinimumSize(Twips(8940), Twips(825));
    auto *SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grdEdSet = new EditGrid(SSPanel1);
    grdEdSet->setObjectName(QStringLiteral("grdEdSet"));
    auto *inPanel = new QVBoxLayout(SSPanel1);
    inPanel->setContentsMargins(2, 2, 2, 2);
    inPanel->addWidget(grdEdSet);
    Label1 = new QLabel(TextByNumber(273), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbDebugEdit = new QComboBox(this);
    cbDebugEdit->setObjectName(QStringLiteral("cbDebugEdit"));
    cbDebugEdit->setEditable(true);
    cbDebugEdit->setInsertPolicy(QComboBox::NoInsert);
    cbDebugEdit->setMinimumContentsLength(40);
    cmdClose = new QPushButton(TextByNumber(226), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto *body = new QVBoxLayout(this);
    body->addWidget(pnlESRslt);
    body->addWidget(SSPanel1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(cbDebugEdit, 1);
    bottom->addStretch(0);
    bottom->addWidget(cmdClose);
    body->addLayout(bottom);
    resize(Twips(9300), Twips(6000));

    // editTextChanged covers both typing and choosing from the list.
    connect(cbDebugEdit, &QComboBox::editTextChanged, this, [this](const QString &text) { cbDebugEdit_Change(text); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Filled when shown, not at every activation: the debug list would gain
// every name again at each return to the window.
void frmEdSetRslt::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        fill();
        // Centred after filling, because fill sets the grid's minimum width and may widen the
        // window.
        CentreOnScreen(this);
        m_filled = true;
    }
    QDialog::showEvent(event);
}

// Escape presses the Close button (its message included); the window
// frame's close box closes without it.
void frmEdSetRslt::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString frmEdSetRslt::headerText() const
{
    const QString nl = QStringLiteral("\n");
    QString text = TextByNumber(862) + QLatin1Char(' ') + CurrentConfig.EditSetName + QStringLiteral(" (")
                   + QString::number(CurrentConfig.EditCount) + TextByNumber(864) + nl + TextByNumber(933)
                   + QLatin1Char(' ');
    // Below level 1 the sentence ends with text 936 and names no field.
    if (CurrentConfig.EditListLevel < 1)
        text += TextByNumber(936);
    else {
        // The engine reports the flags of its last run; a multi-field run carries bit 4.
        const bool multi = CurrentConfig.EditSetOptions != -1 && (CurrentConfig.EditSetOptions & MultiFieldRun);
        text += TextByNumber(multi ? 934 : 935) + QLatin1Char(' ') + ResultFieldDesc;
    }
    // -1 means that no options were reported. It has to be ruled out before any bit test, since
    // all its bits are set and every word would be listed.
    if (CurrentConfig.EditSetOptions != -1) {
        const QString words = runFlagWords(CurrentConfig.EditSetOptions);
        if (!words.isEmpty())
            text += nl + TextByNumber(868) + QLatin1Char(' ') + words;
    }
    return text;
}

// Returns the number of rows inserted, which fill uses as the offset of the edit rows, and adds to
// totals. The grid must already have its title row.
int frmEdSetRslt::addProjectRows(QVector<int> &totals)
{
    int rows = 0;
    for (int n = 1; n <= 20; ++n) {
        if (ProjectFlags[n] != -1)
            continue;
        // Raised before inserting, so the first active project lands in row 1, right under the
        // titles.
        ++rows;
        grdEdSet->insertRowAt(rows);
        grdEdSet->setTextMatrix(rows, 0, TextByNumber(949) + QLatin1Char(' ') + GetProjectName(qint16(n)));
        bool missing = false;
        // One missing critical field is enough to fail the project, so the search stops at the
        // first.
        for (int k = 1; k < MissingCritFields.size() && !missing; ++k)
            missing = MissingCritFields[k].ProjectID == n;
        const int column = missing ? FailColumn : PassColumn;
        grdEdSet->setTextMatrix(rows, column, TextByNumber(301));
        ++totals[column];
    }
    return rows;
}

void frmEdSetRslt::fill()
{
    // Comes first, because the edit count and the statuses below are read from the refreshed list.
    refreshEditList();
    pnlESRslt->setText(headerText());

    // Entry 0 is no edit, hence the minus one: an EditCount of 50 with a list of 41 entries gives
    // 40. An empty list gives -1, which the row count below raises to 0 and the edit loop skips.
    const int editCount = qMin(CurrentConfig.EditCount, int(EditList.size()) - 1);
    grdEdSet->clearContents();
    grdEdSet->setCols(ResultColumns);
    // Makes room for the title and the edits; project rows are inserted later. With 10 edits and 2
    // projects, 11 rows become 13 and the first edit stands in row 3.
    grdEdSet->setRows(qMax(editCount, 0) + 1);
    grdEdSet->setTitleHeight(850);
    const QString nl = QStringLiteral("\n");
    for (int c = 0; c < ResultColumns; ++c) {
        const ResultColumn &column = Results[c];
        grdEdSet->setColWidth(c, column.width);
        grdEdSet->setColAlignment(c, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (c == 0)
            grdEdSet->setTextMatrix(0, 0, TextByNumber(869) + nl + TextByNumber(870) + nl + nl + TextByNumber(938));
        else
            grdEdSet->setTextMatrix(0, c, line(column.lines[0]) + nl + line(column.lines[1]) + nl + line(column.lines[2]));
    }

    QVector<int> totals(ResultColumns, 0);
    const int projectRows = addProjectRows(totals);

    // Clearing and refilling change the box's text, and cbDebugEdit_Change would then overwrite
    // the DebugEdit that is restored below.
    cbDebugEdit->blockSignals(true);
    cbDebugEdit->clear();
    QStringList names{TextByNumber(932)};
    for (int i = 1; i <= editCount; ++i) {
        const EditListEntry &edit = EditList[i];
        const int row = projectRows + i;
        grdEdSet->setTextMatrix(row, 0, edit.EditName);
        names << edit.EditName;
        for (int c = 1; c < ResultColumns; ++c) {
            const bool yes = edit.RunStatus & Results[c].mask;
            grdEdSet->setTextMatrix(row, c, yes ? TextByNumber(301) : QString());
            if (yes)
                ++totals[c];
        }
    }
    // A sorted list, as the list box sorts: without regard to case.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    cbDebugEdit->addItems(names);
    cbDebugEdit->blockSignals(false);

    // The totals are known only once all rows are written, so each is added as a further title
    // line, such as "(12)".
    for (int c = 1; c < ResultColumns; ++c)
        grdEdSet->setTextMatrix(0, c, grdEdSet->TextMatrix(0, c) + nl + QLatin1Char('(') + QString::number(totals[c]) + QLatin1Char(')'));
    // Signals work again by now, so this passes through cbDebugEdit_Change, which stores the same
    // value back.
    cbDebugEdit->setEditText(CurrentConfig.DebugEdit.isEmpty() ? TextByNumber(932) : CurrentConfig.DebugEdit);
    grdEdSet->setMinimumWidth(grdEdSet->fullWidth());
}

void frmEdSetRslt::cbDebugEdit_Change(const QString &text)
{
    // Text 932 is the list's entry for no edit; it and an empty box are both stored as an empty
    // name, which fill shows as text 932 again.
    CurrentConfig.DebugEdit = text == TextByNumber(932) || text.isEmpty() ? QString() : text;
}

void frmEdSetRslt::cmdClose_Click()
{
    MsgBox(QStringLiteral("Feature not available in this version."), MsgStyle::Critical, QStringLiteral("Trace Function"));
    accept();
}
