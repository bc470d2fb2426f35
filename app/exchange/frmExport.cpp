/*
 * Turns ticked criteria into a selection of abstracts that can then be previewed or exported.
 * Boxes and inputs keep each other in step: toggles run criterionClicked, focus changes reach
 * inputGotFocus and inputLostFocus through eventFilter, and m_running and m_checking stop the two
 * from undoing each other. cmdSelect_Click gathers the criteria, has the query built and counted,
 * and leaves the result in shared state such as ExportAbstracts, SqlText and totalrecs, which
 * outlasts the click. Preview and Export are enabled once a Select finds at least one abstract,
 * and toggling a criterion disables Export again.
 */
#include "frmExport.h"

#include "DateInputs.h"
#include "ExportCommand.h"
#include "ExportSelection.h"
#include "ExportState.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "frmExpDtLog.h"
#include "frmExportLog.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int HelpTopic = 10175;

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The two labels bear the same names in every range frame, so they can only be told apart by
// searching inside one frame, as LoadFormTexts does. Adding the inputs to the layout makes them
// children of the frame.
QGroupBox *rangeFrame(const char *name, QLineEdit *from, QLineEdit *to)
{
    auto *frame = named(new QGroupBox, name);
    auto *row = new QHBoxLayout(frame);
    auto *fromLabel = named(new QLabel, "lblFrom");
    auto *toLabel = named(new QLabel, "lblTo");
    row->addWidget(fromLabel);
    row->addWidget(from);
    row->addWidget(toLabel);
    row->addWidget(to);
    return frame;
}

QGroupBox *inputFrame(const char *name, QWidget *input, QWidget *below = nullptr)
{
    auto *frame = named(new QGroupBox, name);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(input);
    if (below)
        column->addWidget(below);
    return frame;
}

QLabel *panel(const char *name)
{
    auto *label = named(new QLabel, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumHeight(Twips(315));
    return label;
}

QProgressBar *progressPanel(const char *name)
{
    auto *bar = named(new QProgressBar, name);
    bar->setRange(0, 100);
    return bar;
}

// The exception text is taken as UTF-8, so accented letters in it reach the message box whole.
QString reasonOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

frmExport::frmExport(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmExport"));
    setModal(true);
    buildControls();
    formLoad();
}

// Inputs are made before the frames that hold them, and the frames before the grid that lines them
// up. Nothing is captioned here: LoadFormTexts does that, and formLoad sizes the window
// afterwards.
void frmExport::buildControls()
{
    chkAll = named(new QCheckBox, "chkAll");
    chkOnlyUOff = named(new QCheckBox, "chkOnlyUOff");
    chkDateCreated = named(new QCheckBox, "chkDateCreated");
    chkDateOff = named(new QCheckBox, "chkDateOff");
    chkDxDate = named(new QCheckBox, "chkDxDate");
    chkHosp = named(new QCheckBox, "chkHosp");
    chkAbstractor = named(new QCheckBox, "chkAbstractor");
    chkProject = named(new QCheckBox, "chkProject");
    chkCaseID = named(new QCheckBox, "chkCaseID");
    chkMark = named(new QCheckBox, "chkMark");

    mskDateCreatedFrom = NewDateInput(this, "mskDateCreatedFrom");
    mskDateCreatedTo = NewDateInput(this, "mskDateCreatedTo");
    mskDateOffFrom = NewDateInput(this, "mskDateOffFrom");
    mskDateOffTo = NewDateInput(this, "mskDateOffTo");
    mskDxDateFrom = NewDateInput(this, "mskDxDateFrom");
    mskDxDateTo = NewDateInput(this, "mskDxDateTo");
    txtHosp = named(new QLineEdit, "txtHosp");
    txtAbstractor = named(new QLineEdit, "txtAbstractor");
    txtProject = named(new QLineEdit, "txtProject");
    txtProject->setMaxLength(2);
    txtCaseID = named(new QLineEdit, "txtCaseID");
    txtCaseID->setMaxLength(20);
    Label11 = named(new QLabel, "Label11");

    SSFrame2 = rangeFrame("SSFrame2", mskDateCreatedFrom, mskDateCreatedTo);
    SSFrame5 = rangeFrame("SSFrame5", mskDateOffFrom, mskDateOffTo);
    SSFrame9 = rangeFrame("SSFrame9", mskDxDateFrom, mskDxDateTo);
    SSFrame3 = inputFrame("SSFrame3", txtHosp);
    SSFrame4 = inputFrame("SSFrame4", txtAbstractor);
    SSFrame7 = inputFrame("SSFrame7", txtProject);
    SSFrame6 = inputFrame("SSFrame6", txtCaseID, Label11);

    SSFrame1 = named(new QGroupBox, "SSFrame1");
    auto *criteria = new QGridLayout(SSFrame1);
    const std::pair<QCheckBox *, QGroupBox *> rows[] = {{chkDateCreated, SSFrame2}, {chkDateOff, SSFrame5},
                                                         {chkDxDate, SSFrame9},      {chkHosp, SSFrame3},
                                                         {chkAbstractor, SSFrame4},  {chkProject, SSFrame7},
                                                         {chkCaseID, SSFrame6}};
    int r = 0;
    // The row number moves on only as the frame is placed, so a box and its frame share a row and
    // the order of the table is the order on screen.
    for (const auto &[box, frame] : rows) {
        criteria->addWidget(box, r, 0);
        criteria->addWidget(frame, r++, 1);
    }

    optAType = named(new QRadioButton, "optAType");
    optCommaDelimited = named(new QRadioButton, "optCommaDelimited");
    Frame1 = named(new QGroupBox, "Frame1");
    auto *formats = new QVBoxLayout(Frame1);
    formats->addWidget(optAType);
    formats->addWidget(optCommaDelimited);

    cmdSelect = named(new QPushButton, "cmdSelect");
    cmdPreview = named(new QPushButton, "cmdPreview");
    cmdExport = named(new QPushButton, "cmdExport");
    cmdLog = named(new QPushButton, "cmdLog");
    cmdCancel = named(new QPushButton, "cmdCancel");
    cmdHelp = named(new QPushButton, "cmdHelp");
    Label9 = named(new QLabel, "Label9");
    pnlSearch = panel("pnlSearch");
    pnlStatus1 = panel("pnlStatus1");
    pnlStatus = progressPanel("pnlStatus");
    pnlStatus2 = progressPanel("pnlStatus2");

    auto *formatColumn = new QVBoxLayout;
    formatColumn->addWidget(Frame1);
    formatColumn->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdSelect, cmdPreview, cmdExport, cmdLog, cmdCancel, cmdHelp})
        buttons->addWidget(b);
    formatColumn->addLayout(buttons);

    auto *middle = new QHBoxLayout;
    middle->addWidget(SSFrame1, 1);
    middle->addLayout(formatColumn);

    auto *main = new QVBoxLayout(this);
    main->addWidget(chkAll);
    main->addWidget(chkOnlyUOff);
    main->addLayout(middle);
    // Under the criteria, not beside them: its Spanish text would make the
    // window wider than a 1024-pixel screen.
    main->addWidget(chkMark);
    main->addWidget(Label9);
    main->addWidget(pnlSearch);
    main->addWidget(pnlStatus1);
    auto *progress = new QHBoxLayout;
    progress->addWidget(pnlStatus);
    progress->addWidget(pnlStatus2);
    main->addLayout(progress);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The signal is toggled, not clicked, so a box changed by tick or untick runs criterionClicked
    // too, and that is how its inputs get cleared. chkMark is left out: it does not change which
    // abstracts are selected, so it leaves Export enabled.
    for (QCheckBox *box : {chkAll, chkOnlyUOff, chkDateCreated, chkDateOff, chkDxDate, chkHosp, chkAbstractor,
                           chkProject, chkCaseID})
        connect(box, &QCheckBox::toggled, this, [this, box](bool ticked) { criterionClicked(box, ticked); });
    // Each input listed here needs a line in boxOf, since the focus handlers use it to find the
    // box to tick or untick.
    for (QLineEdit *input : {mskDateCreatedFrom, mskDateCreatedTo, mskDateOffFrom, mskDateOffTo, mskDxDateFrom,
                             mskDxDateTo, txtHosp, txtAbstractor, txtProject, txtCaseID})
        input->installEventFilter(this);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { RunExportCommand(*this); });
    connect(cmdLog, &QPushButton::clicked, this, [this] { frmExportLog(this).exec(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
}

void frmExport::LoadFormTexts()
{
    setWindowTitle(TextByNumber(128));
    const std::pair<QAbstractButton *, int> captions[] = {
        {chkAll, 1828},        {chkOnlyUOff, 1815},      {chkDateCreated, 1820}, {chkDateOff, 1818},
        {chkDxDate, 1822},     {chkHosp, 1819},          {chkAbstractor, 1821},  {chkProject, 1816},
        {chkCaseID, 1817},     {optAType, 1812},         {optCommaDelimited, 1813}, {chkMark, 1827},
        {cmdSelect, 1788},     {cmdPreview, 1830},       {cmdExport, 1825},      {cmdLog, 1824},
        {cmdCancel, 226},      {cmdHelp, 42}};
    for (const auto &[control, number] : captions)
        control->setText(TextByNumber(number));
    const std::pair<QGroupBox *, int> frames[] = {{SSFrame1, 1814}, {SSFrame2, 1028}, {SSFrame5, 1823},
                                                  {SSFrame9, 1826}, {SSFrame3, 1029}, {SSFrame4, 1030},
                                                  {SSFrame7, 1803}, {Frame1, 1811}};
    for (const auto &[frame, number] : frames)
        frame->setTitle(TextByNumber(number));
    for (QGroupBox *range : {SSFrame2, SSFrame5, SSFrame9}) {
        range->findChild<QLabel *>(QStringLiteral("lblFrom"))->setText(TextByNumber(96));
        range->findChild<QLabel *>(QStringLiteral("lblTo"))->setText(TextByNumber(95));
    }
    SSFrame6->setTitle(QStringLiteral("Abstract ID (range) "));
    SSFrame6->setToolTip(QStringLiteral("Ranges separated by comma."));
    Label11->setText(QStringLiteral("Range example: 1,3,5-8,12 (up to 20 characters)"));
    cmdPreview->setToolTip(TextByNumber(1829));
    cmdExport->setToolTip(QStringLiteral("Preview allows selection of report sort order."));
    Label9->setText(TextByNumber(1831));
    for (QLineEdit *input : {mskDateCreatedFrom, mskDateCreatedTo, mskDateOffFrom, mskDateOffTo, mskDxDateFrom, mskDxDateTo})
        SetDateMask(input);
}

// Runs once from the constructor, after the controls exist. The outcome of the version update is
// not looked at: if it fails, the user gets a message and the window opens all the same.
void frmExport::formLoad()
{
    WriteNAACCRVersionNumber();
    LoadFormTexts();
    ExtractCancel = false;
    SharedRecordset = db::Recordset();
    pnlSearch->clear();
    pnlStatus1->clear();
    resetProgress();
    chkAll->setEnabled(ExportAllPref != 2);
    // The format follows the language; the configuration may lock it.
    const bool delimited = LanguageID == 1034;
    (delimited ? optCommaDelimited : optAType)->setChecked(true);
    // Only the format not chosen is ever disabled. With "F" and a language other than 1034,
    // optAType is checked and optCommaDelimited locked; with "F" and 1034, optCommaDelimited is
    // checked and both stay open.
    if (DefaultExportFormatPref == QLatin1String("F") && !delimited)
        optCommaDelimited->setEnabled(false);
    else if (DefaultExportFormatPref != QLatin1String("F") && delimited)
        optAType->setEnabled(false);
    cmdPreview->setEnabled(false);
    cmdExport->setEnabled(false);
    chkMark->setEnabled(true);
    // Sized only after the captions are in, because their length differs by language, and centred
    // only after the size is known.
    adjustSize();
    CentreOnScreen(this);
}

bool frmExport::WriteNAACCRVersionNumber()
{
    try {
        // There is no WHERE: opening the window sets the current version on every row of
        // Abstracts_2, whatever is selected later.
        RegistryConnection.Execute(QStringLiteral("UPDATE Abstracts_2 SET NAACCRRecVer = ?"), {CurNAACCRVersion});
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2250) + reasonOf(e), MsgStyle::Critical, TextByNumber(128));
        return false;
    }
}

// The percentage is hidden along with the value, so an idle bar does not show 0%.
void frmExport::resetProgress()
{
    for (QProgressBar *bar : {pnlStatus, pnlStatus2}) {
        bar->setValue(0);
        bar->setTextVisible(false);
    }
}

// ---------------------------------------------------------------- criteria

void frmExport::untick(QCheckBox *box)
{
    // A box whose own Click is running stays as that Click leaves it.
    if (!m_running.contains(box))
        box->setChecked(false);
}

// Setting a box that is already ticked sends no signal, so calling this on every focus change does
// not disable Export again.
void frmExport::tick(QCheckBox *box)
{
    if (!m_running.contains(box))
        box->setChecked(true);
}

// Keeps the criteria consistent after one box changes, whether by the user or by code. Ticking
// chkAll drops the other criteria, chkOnlyUOff and chkDateOff exclude each other, and unticking a
// box clears its inputs.
void frmExport::criterionClicked(QCheckBox *box, bool ticked)
{
    // Marks the box as busy while its changes spread. Ticking chkAll unticks chkOnlyUOff, whose
    // own call of this method then unticks chkAll; without the mark, that would take back the tick
    // just made.
    m_running.insert(box);
    // The selection no longer matches the window. Preview stays enabled, but its OK button copies
    // the state of Export and so is disabled as well.
    cmdExport->setEnabled(false);
    auto clear = [](std::initializer_list<QLineEdit *> inputs) {
        for (QLineEdit *input : inputs)
            input->clear();
    };
    if (box == chkAll) {
        if (ticked) {
            for (QCheckBox *other : {chkOnlyUOff, chkHosp, chkAbstractor, chkDateCreated, chkDateOff, chkCaseID,
                                     chkProject, chkDxDate})
                untick(other);
            // Unticking a box clears its inputs only if it was ticked, since an unchanged box
            // sends no signal. This also empties inputs whose box was already off.
            clear({txtProject, txtCaseID, txtHosp, txtAbstractor, mskDateCreatedFrom, mskDateCreatedTo,
                   mskDateOffFrom, mskDateOffTo, mskDxDateFrom, mskDxDateTo});
        }
    } else if (box == chkOnlyUOff) {
        if (ticked)
            untick(chkDateOff);
        untick(chkAll);
    } else if (box == chkDateOff) {
        if (ticked) {
            untick(chkOnlyUOff);
            // Taking the focus does the rest: the event reaches inputGotFocus, which unticks
            // chkAll and chkCaseID and empties the ID input. The date, hospital, abstractor and
            // project boxes below rely on the same path.
            mskDateOffFrom->setFocus();
        } else {
            clear({mskDateOffFrom, mskDateOffTo});
        }
    } else if (box == chkDateCreated || box == chkDxDate) {
        QLineEdit *from = box == chkDateCreated ? mskDateCreatedFrom : mskDxDateFrom;
        QLineEdit *to = box == chkDateCreated ? mskDateCreatedTo : mskDxDateTo;
        if (ticked)
            from->setFocus();
        else
            clear({from, to});
    } else if (box == chkHosp || box == chkAbstractor || box == chkProject) {
        QLineEdit *input = box == chkHosp ? txtHosp : box == chkAbstractor ? txtAbstractor : txtProject;
        if (ticked)
            input->setFocus();
        else
            input->clear();
    } else if (box == chkCaseID) {
        if (ticked) {
            for (QCheckBox *other : {chkHosp, chkAbstractor, chkDateCreated, chkDateOff, chkAll, chkProject})
                untick(other);
            clear({txtHosp, txtAbstractor, txtProject, mskDateCreatedFrom, mskDateCreatedTo});
            // inputGotFocus treats txtCaseID apart from the other inputs, so this focus change
            // does not untick chkCaseID.
            txtCaseID->setFocus();
        } else {
            txtCaseID->clear();
        }
    }
    // Has to stay last: the nested toggles and focus events above all look at the mark.
    m_running.remove(box);
}

QCheckBox *frmExport::boxOf(QLineEdit *input) const
{
    if (input == mskDateCreatedFrom || input == mskDateCreatedTo)
        return chkDateCreated;
    if (input == mskDateOffFrom || input == mskDateOffTo)
        return chkDateOff;
    if (input == mskDxDateFrom || input == mskDxDateTo)
        return chkDxDate;
    if (input == txtHosp)
        return chkHosp;
    if (input == txtAbstractor)
        return chkAbstractor;
    if (input == txtProject)
        return chkProject;
    // Stands for txtCaseID, the one filtered input not tested above. A new input without its own
    // test would end up here.
    return chkCaseID;
}

// Meant for To dates only; callers test isToDate first, because anything else gets mskDxDateFrom.
QLineEdit *frmExport::fromOf(QLineEdit *to) const
{
    if (to == mskDateCreatedTo)
        return mskDateCreatedFrom;
    if (to == mskDateOffTo)
        return mskDateOffFrom;
    return mskDxDateFrom;
}

bool frmExport::isFromDate(QLineEdit *input) const
{
    return input == mskDateCreatedFrom || input == mskDateOffFrom || input == mskDxDateFrom;
}

bool frmExport::isToDate(QLineEdit *input) const
{
    return input == mskDateCreatedTo || input == mskDateOffTo || input == mskDxDateTo;
}

// ------------------------------------------------------------------ inputs

bool frmExport::eventFilter(QObject *watched, QEvent *event)
{
    auto *input = qobject_cast<QLineEdit *>(watched);
    if (!input)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Coming back from a message box or another window is no entry.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            inputGotFocus(input);
        break;
    }
    case QEvent::FocusOut: {
        // The same test as on entry: a message box that opens takes the focus away, and that must
        // not count as the user leaving the input, which could untick its box.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            inputLostFocus(input);
        break;
    }
    case QEvent::KeyPress:
        // True means the key is used up and the input never sees it; false lets the input handle
        // it as usual.
        return keyPressed(input, event);
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Types letters as capitals and keeps refused keys out of the project number. Returns true when
// the key needs no further handling.
bool frmExport::keyPressed(QLineEdit *input, QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Backspace, arrows and Ctrl shortcuts carry no printable text and go on to the input.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    if (input == txtProject && FilterNumericKey(text.at(0).unicode()) == 0)
        return true;
    // Digits and capitals are unchanged by toUpper and take the normal way. A typed "a" differs,
    // so "A" is inserted in its place, replacing selected text and keeping to the length limit as
    // a typed key would.
    const QString upper = text.toUpper();
    if (upper == text)
        return false;
    input->insert(upper);
    return true;
}

// Entering an input ticks its box and drops the criteria it cannot stand beside, so the user need
// not tick first.
void frmExport::inputGotFocus(QLineEdit *input)
{
    // While a refused value is being reported, the focus is moved by code, so only the colours
    // change and the ticks stay as they are.
    if (m_checking)
        return SetFocusColors(input);
    if (isToDate(input)) {
        QLineEdit *from = fromOf(input);
        // The move back waits for a zero timer, so the focus is not changed again in the middle of
        // a focus event. The From date then ticks the box itself.
        if (IsEmptyDateText(DateInputText(from))) {
            // A To date is never entered before its From date.
            QTimer::singleShot(0, from, [from] { from->setFocus(Qt::OtherFocusReason); });
            return;
        }
        SetFocusColors(input);
        return;
    }
    SetFocusColors(input);
    if (input == txtCaseID) {
        // Ticking runs criterionClicked, which unticks the hospital, abstractor, project and other
        // boxes and clears their inputs, so only chkAll is named here.
        tick(chkCaseID);
        untick(chkAll);
        return;
    }
    tick(boxOf(input));
    untick(chkAll);
    untick(chkCaseID);
    // Needed besides the untick, which sends no signal, and so clears nothing, when chkCaseID was
    // already off.
    txtCaseID->clear();
}

void frmExport::inputLostFocus(QLineEdit *input)
{
    ResetFocusColors(input);
    // While the focus goes back to a refused input, the inputs it passes
    // on the way are not being left by the user.
    if (m_checking)
        return;
    if (isFromDate(input) || isToDate(input)) {
        // A range needs both ends. If a From date is entered and the To date is left blank,
        // leaving the To date clears the From date and unticks the box, so the whole range is
        // withdrawn.
        if (IsEmptyDateText(DateInputText(input))) {
            if (isToDate(input))
                ClearDateInput(fromOf(input));
            untick(boxOf(input));
            return;
        }
        // Checked once the focus has settled, so the message box never
        // interrupts the focus change.
        QTimer::singleShot(0, input, [this, input] { checkDate(input); });
        return;
    }
    if (input->text().trimmed().isEmpty()) {
        untick(boxOf(input));
        return;
    }
    if (input == txtProject)
        QTimer::singleShot(0, this, [this] { checkProject(); });
}

// Runs from a timer, so the text is read again here: it may have changed or been emptied since the
// focus left. An empty date is accepted, as inputLostFocus has already dealt with it.
void frmExport::checkDate(QLineEdit *input)
{
    const QString text = DateInputText(input);
    if (m_checking || IsEmptyDateText(text) || ReadTypedDate(text).isValid())
        return;
    // Set before the message and lowered only after setFocus, because the focus events sent in
    // between would otherwise tick boxes and queue further checks for inputs the user did not
    // visit.
    m_checking = true;
    MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(101));
    input->setFocus(Qt::OtherFocusReason);
    m_checking = false;
}

// Unlike a bad date, a refused project is wiped and its box unticked; the focus is not brought
// back.
void frmExport::checkProject()
{
    const QString text = txtProject->text().trimmed();
    if (m_checking || text.isEmpty())
        return;
    // Stays false if the lookup throws, so a project that could not be looked up is refused too,
    // with a second message after the one giving the reason.
    bool exists = false;
    try {
        FillProjectList(txtProject, 3);
        exists = ProjectExists;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2252) + reasonOf(e), MsgStyle::Critical, TextByNumber(128));
    }
    // Both tests must pass: "0" and "21" are refused even if the lookup finds them, and "5" is
    // refused if it does not.
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    // Project columns run from 1 to 20: no other number names one.
    if (isNumber && id >= 1 && id <= 20 && exists)
        return;
    m_checking = true;
    MsgBox(TextByNumber(1003));
    m_checking = false;
    txtProject->clear();
    untick(chkProject);
}

// ----------------------------------------------------------------- buttons

void frmExport::refuseSelect(const QString &text, const QString &title, int style)
{
    // Nothing selected can be previewed or exported after a refusal.
    ExportAbstracts.reset();
    // The shared selection is dropped and both buttons are disabled before the message shows, so
    // the earlier selection is already gone while the user reads it.
    SelectionTypes.clear();
    totalrecs = 0;
    cmdPreview->setEnabled(false);
    cmdExport->setEnabled(false);
    MsgBox(text, style, title);
}

// Replaces the current selection. Every way out leaves buttons and shared state agreeing: a
// refusal goes through refuseSelect, an empty result disables both buttons, and only the end of
// this method enables them.
void frmExport::cmdSelect_Click()
{
    // An order chosen in an earlier preview does not carry over to a new selection.
    ExportOrder.clear();
    SelectionCriteria c;
    c.all = chkAll->isChecked();
    c.onlyUnexported = chkOnlyUOff->isChecked();
    c.dateExported = chkDateOff->isChecked();
    c.dateCreated = chkDateCreated->isChecked();
    c.dxDate = chkDxDate->isChecked();
    c.hospital = chkHosp->isChecked();
    c.abstractor = chkAbstractor->isChecked();
    c.abstractIds = chkCaseID->isChecked();
    c.project = chkProject->isChecked();
    if (!c.anyTicked()) {
        pnlSearch->clear();
        refuseSelect(TextByNumber(992), TextByNumber(128), MsgStyle::Exclamation);
        return;
    }
    resetProgress();
    pnlStatus1->clear();
    totalrecs = 0;
    SelectionTypes.clear();
    // The texts are copied whether or not their boxes are ticked; the flags set above go along to
    // show which criteria are on.
    c.exportedFrom = DateInputText(mskDateOffFrom);
    c.exportedTo = DateInputText(mskDateOffTo);
    c.createdFrom = DateInputText(mskDateCreatedFrom);
    c.createdTo = DateInputText(mskDateCreatedTo);
    c.dxFrom = DateInputText(mskDxDateFrom);
    c.dxTo = DateInputText(mskDxDateTo);
    c.hospitalText = txtHosp->text();
    c.abstractorText = txtAbstractor->text();
    c.idsText = txtCaseID->text();
    c.projectText = txtProject->text();

    const SelectionQuery q = BuildSelectionQuery(c);
    // Written back before the refusal is looked at, so the user sees the hospital number in the
    // form the query uses even when the Select is refused.
    if (c.hospital)
        txtHosp->setText(q.paddedHospital);
    if (q.refusal.refused()) {
        refuseSelect(q.refusal.text, q.refusal.title, q.refusal.style);
        return;
    }
    pnlSearch->setText(TextByNumber(963));
    // The count below runs on this thread, so without an immediate repaint the text would not
    // appear until the count was over.
    pnlSearch->repaint();
    // Only the number is read now: the preview and the export open the
    // abstracts themselves, so memory does not grow with the selection.
    try {
        totalrecs = CountSelectedAbstracts(c.all, q.sqlText);
    } catch (const std::exception &e) {
        pnlSearch->clear();
        refuseSelect(TextByNumber(2251) + reasonOf(e), TextByNumber(128), MsgStyle::Critical);
        return;
    }
    // Reached only after the count has succeeded, so the shared query, its count and its types
    // always come from the same Select.
    ExportAbstracts = std::make_shared<const SelectedAbstracts>(c.all, q.sqlText, totalrecs);
    SearchSql = q.searchSql;
    SqlText = q.sqlText;
    SelectionTypes = q.selectionTypes;
    if (totalrecs == 0) {
        pnlSearch->setText(TextByNumber(972));
        SharedRecordset = db::Recordset();
        cmdPreview->setEnabled(false);
        cmdExport->setEnabled(false);
        return;
    }
    // One abstract has a text of its own. For 25 the panel shows a blank, "25" and text 974.
    pnlSearch->setText(totalrecs == 1 ? TextByNumber(973)
                                      : QLatin1Char(' ') + QString::number(totalrecs) + TextByNumber(974));
    cmdPreview->setEnabled(true);
    cmdExport->setEnabled(true);
}

void frmExport::cmdPreview_Click()
{
    if (totalrecs <= 0) {
        MsgBox(TextByNumber(972), MsgStyle::OKOnly, TextByNumber(338));
        return;
    }
    // exec() returns only once the preview has closed. Going on by clicking cmdExport takes the
    // same path as the user's own click, and a disabled button ignores it.
    frmExpDtLog preview(this);
    // A criterion changed since the Select disables Export: nothing is
    // exported from a selection that no longer matches the window.
    if (preview.exec() == QDialog::Accepted && cmdExport->isEnabled())
        cmdExport->click();
}

void frmExport::cmdCancel_Click()
{
    SharedRecordset = db::Recordset();
    close();
}
