/*
 * Shows the loaded edit set as a grid with one row per edit and a Yes or blank cell per option,
 * and turns the rows back into option words. The first show fills the grid from EditList; double
 * clicks then change only cell texts, keep the options of a row compatible and renew the counts in
 * the titles. Until OK the grid alone holds the choices, and cmdOk_Click writes them to EditList,
 * so closing the window leaves the option words as they were.
 */
#include "frmEdSetCnfg.h"

#include "BridgeState.h"
#include "EditGrid.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order must match the titles in fillFromEditList, which are indexed by these values.
enum Column { NameColumn, UseSetColumn, SuppressColumn, SkipEmptyColumn, SkipFailColumn, SuppressWarnColumn, NoSkipsColumn };

// These are bits of an edit's option word. No skips has no bit of its own: it is the word 0.
constexpr int UseSetOptions = 512;
constexpr int Suppressed = 8;
constexpr int SkipEmpty = 1;
constexpr int SkipFail = 2;
constexpr int SuppressWarn = 0x80;

// The options that may be combined with each other, with their bits.
struct CombinedOption {
    int column;
    int bit;
};
constexpr CombinedOption CombinedOptions[] = {
    {SkipEmptyColumn, SkipEmpty}, {SkipFailColumn, SkipFail}, {SuppressWarnColumn, SuppressWarn}};

QString yes() { return TextByNumber(301); }

// Whether the cell of that option column reads "Yes" for an option word.
bool optionHolds(int column, int word)
{
    // Several columns can hold at once: word 3 gives Yes for skip empty and skip fail. No skips
    // needs the whole word to be 0, so any bit, even one without a column here, rules it out.
    switch (column) {
    case UseSetColumn: return word & UseSetOptions;
    case SuppressColumn: return word & Suppressed;
    case SkipEmptyColumn: return word & SkipEmpty;
    case SkipFailColumn: return word & SkipFail;
    case SuppressWarnColumn: return word & SuppressWarn;
    case NoSkipsColumn: return word == 0;
    default: return false;
    }
}

QString runFlagWords(int flags)
{
    QString words;
    if (flags & SkipEmpty)
        words += QStringLiteral("SKIPEMPTY ");
    if (flags & SkipFail)
        words += QStringLiteral("SKIPFAIL ");
    if (flags & SuppressWarn)
        words += QStringLiteral("SUPPRESSWARN ");
    return words;
}

} // namespace

frmEdSetCnfg::frmEdSetCnfg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdSetCnfg"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(TextByNumber(267));

    pnlESRslt = new QLabel(TextByNumber(271), this);
    pnlESRslt->setObjectName(QStringLiteral("pnlESRslt"));
    pnlESRslt->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlESRslt->setTextFormat(Qt::PlainText);
    auto *SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grdEdSet = new EditGrid(SSPanel1);
    grdEdSet->setObjectName(QStringLiteral("grdEdSet"));
    auto *inPanel = new QVBoxLayout(SSPanel1);
    inPanel->setContentsMargins(2, 2, 2, 2);
    inPanel->addWidget(grdEdSet);
    Label1 = new QLabel(TextByNumber(270), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette darkBlue = Label1->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Label1->setPalette(darkBlue);
    cmdOk = new QPushButton(TextByNumber(268), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdClose = new QPushButton(TextByNumber(269), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto *body = new QVBoxLayout(this);
    body->addWidget(pnlESRslt);
    body->addWidget(SSPanel1, 1);
    body->addWidget(Label1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    body->addLayout(buttons);
    resize(Twips(9045), Twips(4830));

    connect(grdEdSet, &EditGrid::cellDoubleClickedAt, this, [this] { grdEdSet_DblClick(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Filled when shown, not at every activation: a return from another window
// keeps the double clicks not yet confirmed.
void frmEdSetCnfg::showEvent(QShowEvent *event)
{
    if (!m_filled) {
        fillFromEditList();
        CentreOnScreen(this);
        m_filled = true;
    }
    QDialog::showEvent(event);
}

void frmEdSetCnfg::fillFromEditList()
{
    // Entry 0 of EditList is not an edit. The smaller number is taken so that no row reads past
    // the list: an EditCount of 40 with a list size of 31 gives 30 rows, while the header still
    // states 40.
    const int editCount = qMin(CurrentConfig.EditCount, int(EditList.size()) - 1);
    QString header = TextByNumber(862) + QLatin1Char(' ') + CurrentConfig.EditSetName + QStringLiteral(" (")
                     + QString::number(CurrentConfig.EditCount) + TextByNumber(864);
    const QString words = runFlagWords(CurrentConfig.RunFlags);
    if (!words.isEmpty())
        header += QStringLiteral("\n") + TextByNumber(868) + QLatin1Char(' ') + words;
    header += QStringLiteral("\n") + TextByNumber(271);
    pnlESRslt->setText(header);

    struct Title {
        int width;
        QString text;
    };
    const QString nl = QStringLiteral("\n");
    // The option titles end in a line feed so that the count refreshTitles appends, such as (3),
    // stands on a line of its own at the bottom.
    const Title titles[OptionColumns] = {
        {4200, TextByNumber(869) + nl + TextByNumber(870) + nl + nl + QString(62, QLatin1Char(' '))
                   + TextByNumber(938)},
        {825, TextByNumber(872) + nl + TextByNumber(256) + nl + TextByNumber(305) + nl},
        {775, nl + TextByNumber(873) + nl + TextByNumber(874) + nl},
        {625, nl + TextByNumber(875) + nl + TextByNumber(876) + nl},
        {575, nl + TextByNumber(875) + nl + TextByNumber(877) + nl},
        {775, nl + TextByNumber(873) + nl + TextByNumber(878) + nl},
        {610, nl + TextByNumber(286) + nl + TextByNumber(879) + nl},
    };
    grdEdSet->clearContents();
    grdEdSet->setCols(OptionColumns);
    grdEdSet->setRows(editCount + 1);
    grdEdSet->setTitleHeight(850);
    for (int c = 0; c < OptionColumns; ++c) {
        grdEdSet->setColWidth(c, titles[c].width);
        grdEdSet->setColAlignment(c, c == NameColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        grdEdSet->setTextMatrix(0, c, titles[c].text);
        // The title is kept without its count, so refreshTitles can build it afresh each time
        // instead of adding one count after another.
        m_titles[c] = titles[c].text;
        m_counts[c] = 0;
    }
    for (int i = 1; i <= editCount; ++i) {
        const EditListEntry &edit = EditList[i];
        grdEdSet->setTextMatrix(i, NameColumn, edit.EditName);
        for (int c = UseSetColumn; c < OptionColumns; ++c)
            setYes(i, c, optionHolds(c, edit.OptionWord));
    }
    // Counting needs every row filled, and refreshTitles needs the counts. The current cell is set
    // between them because refreshTitles restores the cell it finds.
    countOptions();
    grdEdSet->setCurrentCell(1, UseSetColumn);
    refreshTitles();
    grdEdSet->setMinimumWidth(grdEdSet->fullWidth());
}

// The cell text is the state itself, so the test compares with the same text that setYes writes.
bool frmEdSetCnfg::isYes(int row, int col) const
{
    return grdEdSet->TextMatrix(row, col) == yes();
}

void frmEdSetCnfg::setYes(int row, int col, bool on)
{
    grdEdSet->setTextMatrix(row, col, on ? yes() : QString());
}

void frmEdSetCnfg::countOptions()
{
    // All columns are counted again because one double click can change several of them. Row 0
    // holds the titles and is left out.
    for (int c = UseSetColumn; c < OptionColumns; ++c) {
        m_counts[c] = 0;
        for (int r = 1; r < grdEdSet->Rows(); ++r)
            if (isYes(r, c))
                ++m_counts[c];
    }
}

void frmEdSetCnfg::refreshTitles()
{
    const int row = grdEdSet->Row(), col = grdEdSet->Col();
    for (int c = UseSetColumn; c < OptionColumns; ++c)
        grdEdSet->setTextMatrix(0, c, m_titles[c] + QLatin1Char('(') + QString::number(m_counts[c]) + QLatin1Char(')'));
    grdEdSet->setCurrentCell(row, col);
}

// Switches one option and then repairs the row so that at least one Yes remains. From skip empty
// alone, a double click on skip fail gives both; one on suppress then leaves only suppress; a
// second one on suppress turns it off, and use set takes its place.
void frmEdSetCnfg::grdEdSet_DblClick()
{
    const int r = grdEdSet->Row(), c = grdEdSet->Col();
    // The title row and the name column hold no option.
    if (r < 1 || c < UseSetColumn || c >= OptionColumns)
        return;
    CurrentConfig.Changed = true;
    setYes(r, c, !isYes(r, c));
    // The cell was switched above, so a blank cell here means the option has just been turned off.
    // If it was the last one, use set comes back, even when use set itself was clicked.
    if (!isYes(r, c)) {
        bool any = false;
        for (int k = UseSetColumn; k < OptionColumns; ++k)
            any = any || isYes(r, k);
        if (!any)
            setYes(r, UseSetColumn, true);
    } else if (c == SkipEmptyColumn || c == SkipFailColumn || c == SuppressWarnColumn) {
        // The other two combinable options keep their state; only the three that stand alone are
        // cleared.
        for (int k : {UseSetColumn, SuppressColumn, NoSkipsColumn})
            setYes(r, k, false);
    } else {
        // Use the set's options, suppress and no skips each stand alone.
        for (int k = UseSetColumn; k < OptionColumns; ++k)
            setYes(r, k, k == c);
    }
    countOptions();
    grdEdSet->setCurrentCell(r, c);
    refreshTitles();
}

void frmEdSetCnfg::cmdOk_Click()
{
    // Row i is written to entry i, so EditList must still have the order it had when the grid was
    // filled.
    const int editCount = qMin(CurrentConfig.EditCount, grdEdSet->Rows() - 1);
    for (int i = 1; i <= editCount; ++i) {
        int word = 0;
        // The order decides when a row shows more than one kind of option. An untouched word 9
        // (suppress and skip empty) shows two Yes cells and is stored as 8, because suppress is
        // tested before the combinable options.
        if (isYes(i, NoSkipsColumn)) {
            word = 0;
        } else if (isYes(i, SuppressColumn)) {
            word = Suppressed;
        } else if (isYes(i, UseSetColumn)) {
            word = UseSetOptions;
        } else {
            // Skip empty with suppress warnings gives 1 | 0x80 = 129.
            for (const CombinedOption &o : CombinedOptions)
                if (isYes(i, o.column))
                    word |= o.bit;
            // A row can have no Yes at all when its word held only bits without a column: word 4
            // fills no cell. The edit is then named in a message and gets the set's own options,
            // 512, since a stored 0 would mean no skips.
            if (word == 0) {
                MsgBox(TextByNumber(859) + QLatin1Char(' ') + EditList[i].EditName + TextByNumber(860),
                       MsgStyle::Information, TextByNumber(861));
                word = UseSetOptions;
            }
        }
        EditList[i].OptionWord = word;
    }
    accept();
}
