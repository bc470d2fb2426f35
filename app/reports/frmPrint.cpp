/*
 * Turns ticked criteria into a selection of abstracts and runs the print over it. Two sets of
 * rules keep boxes and ticks in step: the toggled handlers of wireRules, and the focus handlers
 * reached through eventFilter; each can set off the other. cmdSelect_Click copies the controls
 * into PrintCriteria, has BuildPrintCondition judge them and leaves the result in the shared
 * AbstractRecords. runPrint needs that result and passes the destination on through the shared
 * PrintToPrinter and PrintTextFilePath. m_running is raised around the print and is tested by the
 * handlers that must not act meanwhile.
 */
#include "frmPrint.h"
#include "DateMask.h"
#include "HelpButton.h"

#include "Abstract.h"
#include "HLDataSets.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PrintSelection.h"
#include "PrintTables.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ProjectTables.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "UpperCaseKeys.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"
#include "frmPrintFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10140;
const QString DateMask = QStringLiteral("99/99/9999;_");

template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Tells a real move between boxes from a focus change caused by another window or a popup. Without
// it, switching to another program and back, or the message box of a refused date, would run the
// entering and leaving rules again. A plain setFocus() carries OtherFocusReason and so does count
// as a move.
bool movedByUser(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Reads displayText() because text() leaves out the blanks of an input mask. Each character keeps
// its place this way: an untouched date box gives "  /  /    ", and a half-typed one still shows
// which digits are missing.
QString typed(const QLineEdit *box)
{
    return box->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
}

void resetDate(QLineEdit *box)
{
    box->clear();
    ResetFocusColors(box);
}

// The focus moves once the current event is handled, so the box that is
// being left finishes leaving first.
void focusLater(QWidget *widget)
{
    // The widget is also the timer's context, so the call is dropped if the widget is destroyed
    // before it runs.
    QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = named<QLabel>(parent, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumHeight(Twips(330));
    return label;
}

QProgressBar *bar(QWidget *parent, const char *name)
{
    auto *b = named<QProgressBar>(parent, name);
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setMaximumWidth(Twips(2400));
    return b;
}

} // namespace

frmPrint::frmPrint(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrint"));
    setModal(true);
    setProperty("HelpContextID", HelpTopic);
    buildControls();
    setCaptions();
    wireRules();
    PreviewKeysInUpperCase(this);

    // The window starts without a selection, so both print buttons stay off until cmdSelect_Click
    // finds something. The text file button follows the file on disk instead and may be on at
    // once.
    SharedRecordset = db::Recordset();
    pnlSearch->clear();
    pnlStatus1->clear();
    cmdPrint->setEnabled(false);
    cmdPrintFile->setEnabled(false);
    updateTextFileButton();
    setMinimumSize(Twips(7995), Twips(6615));
    adjustSize();
    CentreOnScreen(this);
    QCoreApplication::processEvents();
}

void frmPrint::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);

    SSFrame1 = named<QGroupBox>(this, "SSFrame1");
    auto *criteria = new QGridLayout(SSFrame1);
    top->addWidget(SSFrame1, 1);

    chkOnlyUOff = named<QCheckBox>(SSFrame1, "chkOnlyUOff");
    criteria->addWidget(chkOnlyUOff, 0, 0, 1, 2);

    // The pointers come in by reference because the lambda creates the controls and stores them in
    // the members. wireRules uses those members without a null test, so buildControls must run
    // before it, as must any control added later.
    const auto dateFrame = [&](const char *frameName, QGroupBox *&frame, const char *fromName, QLineEdit *&from,
                               const char *toName, QLineEdit *&to) {
        frame = named<QGroupBox>(SSFrame1, frameName);
        auto *row = new QHBoxLayout(frame);
        row->addWidget(new QLabel(TextByNumber(96), frame));
        from = named<QLineEdit>(frame, fromName);
        row->addWidget(from);
        row->addWidget(new QLabel(TextByNumber(95), frame));
        to = named<QLineEdit>(frame, toName);
        row->addWidget(to);
        for (QLineEdit *box : {from, to}) {
            box->setInputMask(DateMask);
            StartTypingAtFirstBlank(box);
            box->setFixedWidth(Twips(1300));
        }
    };
    const auto boxFrame = [&](const char *frameName, QGroupBox *&frame, const char *boxName, QLineEdit *&box) {
        frame = named<QGroupBox>(SSFrame1, frameName);
        auto *row = new QVBoxLayout(frame);
        box = named<QLineEdit>(frame, boxName);
        row->addWidget(box);
    };
    const auto criterion = [&](QCheckBox *check, QGroupBox *frame, int row, int column) {
        auto *cell = new QVBoxLayout;
        cell->addWidget(check);
        cell->addWidget(frame);
        criteria->addLayout(cell, row, column);
    };

    chkDateOff = named<QCheckBox>(SSFrame1, "chkDateOff");
    dateFrame("SSFrame5", SSFrame5, "mskDateOffFrom", mskDateOffFrom, "mskDateOffTo", mskDateOffTo);
    criterion(chkDateOff, SSFrame5, 1, 0);
    chkHosp = named<QCheckBox>(SSFrame1, "chkHosp");
    boxFrame("SSFrame3", SSFrame3, "txtHosp", txtHosp);
    criterion(chkHosp, SSFrame3, 1, 1);
    chkDateCreated = named<QCheckBox>(SSFrame1, "chkDateCreated");
    dateFrame("SSFrame2", SSFrame2, "mskDateCreatedFrom", mskDateCreatedFrom, "mskDateCreatedTo", mskDateCreatedTo);
    criterion(chkDateCreated, SSFrame2, 2, 0);
    chkAbstractor = named<QCheckBox>(SSFrame1, "chkAbstractor");
    boxFrame("SSFrame4", SSFrame4, "txtAbstractor", txtAbstractor);
    criterion(chkAbstractor, SSFrame4, 2, 1);

    chkCaseID = named<QCheckBox>(SSFrame1, "chkCaseID");
    SSFrame6 = named<QGroupBox>(SSFrame1, "SSFrame6");
    auto *ids = new QGridLayout(SSFrame6);
    txtCaseId = named<QLineEdit>(SSFrame6, "txtCaseId");
    txtCaseId->setMaxLength(20);
    ids->addWidget(txtCaseId, 0, 0);
    auto *toLabel = named<QLabel>(SSFrame6, "lblCaseIdTo");
    toLabel->setText(TextByNumber(95));
    ids->addWidget(toLabel, 0, 1);
    txtCaseId2 = named<QLineEdit>(SSFrame6, "txtCaseId2");
    // The high end is one id, so it gets 10 characters, while txtCaseId holds a whole list of up
    // to 20.
    txtCaseId2->setMaxLength(10);
    txtCaseId2->setFixedWidth(Twips(1100));
    ids->addWidget(txtCaseId2, 0, 2);
    auto *example = new QLabel(QStringLiteral("Range example: 1,3,5-8,12 (up to 20 characters)"), SSFrame6);
    ids->addWidget(example, 1, 0, 1, 3);
    criterion(chkCaseID, SSFrame6, 3, 0);

    chkProject = named<QCheckBox>(SSFrame1, "chkProject");
    boxFrame("SSFrame7", SSFrame7, "txtProject", txtProject);
    txtProject->setMaxLength(2);
    txtProject->setFixedWidth(Twips(700));
    criterion(chkProject, SSFrame7, 3, 1);

    chkAll = named<QCheckBox>(SSFrame1, "chkAll");
    criteria->addWidget(chkAll, 4, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    cmdHelp = named<QPushButton>(this, "cmdHelp");
    SetHelpCaption(cmdHelp);
    cmdSelect = named<QPushButton>(this, "cmdSelect");
    cmdSelect->setToolTip(QStringLiteral("Query abstracts"));
    cmdPrint = named<QPushButton>(this, "cmdPrint");
    cmdPrint->setToolTip(QStringLiteral("Print to printer"));
    cmdPrinter = named<QPushButton>(this, "cmdPrinter");
    cmdPrinter->setToolTip(QStringLiteral("Printer setup"));
    cmdCancel = named<QPushButton>(this, "cmdCancel");
    Label9 = named<QLabel>(this, "Label9");
    Label9->setText(QStringLiteral("Note:   Date format mm/dd/yyyy  (12/31/2002)"));
    Label9->setWordWrap(true);
    cmdPrintFile = named<QPushButton>(this, "cmdPrintFile");
    cmdPrintFile->setToolTip(QStringLiteral("Saved to /Print/Prtfile.txt"));
    cmdPrintTextFile = named<QPushButton>(this, "cmdPrintTextFile");
    for (QWidget *w : std::initializer_list<QWidget *>{cmdHelp, cmdSelect, cmdPrint, cmdPrinter, cmdCancel, Label9,
                                                       cmdPrintFile, cmdPrintTextFile})
        buttons->addWidget(w);
    buttons->addStretch(1);
    for (QPushButton *b : {cmdHelp, cmdSelect, cmdPrint, cmdPrinter, cmdCancel, cmdPrintFile, cmdPrintTextFile}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them, for example starting a selection while a criterion is
        // still being typed.
        b->setAutoDefault(false);
        b->setMinimumWidth(Twips(1800));
    }
    Label9->setMaximumWidth(Twips(2200));

    auto *status = new QGridLayout;
    outer->addLayout(status);
    pnlSearch = panel(this, "pnlSearch");
    pnlStatus = bar(this, "pnlStatus");
    pnlStatus1 = panel(this, "pnlStatus1");
    pnlStatus2 = bar(this, "pnlStatus2");
    status->addWidget(pnlSearch, 0, 0);
    status->addWidget(pnlStatus, 0, 1);
    status->addWidget(pnlStatus1, 1, 0);
    status->addWidget(pnlStatus2, 1, 1);
    status->setColumnStretch(0, 1);
}

void frmPrint::setCaptions()
{
    setWindowTitle(TextByNumber(94));
    SSFrame1->setTitle(TextByNumber(1792));
    chkOnlyUOff->setText(TextByNumber(1794));
    chkDateOff->setText(TextByNumber(1797));
    SSFrame5->setTitle(TextByNumber(1027));
    chkDateCreated->setText(TextByNumber(1799));
    SSFrame2->setTitle(TextByNumber(1028));
    chkHosp->setText(TextByNumber(1798));
    SSFrame3->setTitle(TextByNumber(1029));
    chkAbstractor->setText(TextByNumber(1800));
    SSFrame4->setTitle(TextByNumber(1030));
    chkCaseID->setText(TextByNumber(1796));
    SSFrame6->setTitle(TextByNumber(1802));
    chkProject->setText(TextByNumber(1795));
    SSFrame7->setTitle(TextByNumber(1803));
    chkAll->setText(TextByNumber(1793));
    cmdSelect->setText(TextByNumber(1788));
    cmdPrint->setText(TextByNumber(1805));
    cmdPrinter->setText(TextByNumber(1804));
    cmdCancel->setText(TextByNumber(226));
    cmdPrintFile->setText(TextByNumber(1806));
    cmdPrintTextFile->setText(TextByNumber(2305));
    cmdPrintTextFile->setToolTip(TextByNumber(2306));
}

void frmPrint::wireRules()
{
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintFile, &QPushButton::clicked, this, [this] { cmdPrintFile_Click(); });
    connect(cmdPrinter, &QPushButton::clicked, this, [this] { cmdPrinter_Click(); });
    connect(cmdPrintTextFile, &QPushButton::clicked, this, [this] { cmdPrintTextFile_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    connect(chkOnlyUOff, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkDateOff->setChecked(false);
        // Runs for both directions of the tick. When chkAll's rule unticks this box, this line
        // takes chkAll off again, which is why that rule ends by ticking chkAll once more.
        chkAll->setChecked(false);
    });
    connect(chkDateOff, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            chkOnlyUOff->setChecked(false);
            // Moving the focus also runs enterCriterion for the box, and that is what takes chkAll
            // and chkCaseID off; this handler itself excludes only chkOnlyUOff.
            mskDateOffFrom->setFocus();
        } else {
            resetDate(mskDateOffFrom);
            resetDate(mskDateOffTo);
        }
    });
    connect(chkDateCreated, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            mskDateCreatedFrom->setFocus();
        } else {
            resetDate(mskDateCreatedFrom);
            resetDate(mskDateCreatedTo);
        }
    });
    // The rule for criteria with a single text box: a tick leads to the box, an untick empties it.
    // An unticked criterion therefore leaves no old text behind for the next selection.
    const auto boxRule = [this](QCheckBox *check, QLineEdit *box) {
        connect(check, &QCheckBox::toggled, this, [box](bool on) {
            if (on)
                box->setFocus();
            else
                box->clear();
        });
    };
    boxRule(chkHosp, txtHosp);
    boxRule(chkAbstractor, txtAbstractor);
    boxRule(chkProject, txtProject);
    connect(chkCaseID, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            txtCaseId->clear();
            txtCaseId2->clear();
            return;
        }
        // chkOnlyUOff is left out of the list on purpose of the rule: it may stay ticked together
        // with an id list. Dates off-loaded need no reset below, since unticking chkDateOff runs
        // its own rule, which clears both boxes.
        for (QCheckBox *other : {chkHosp, chkAbstractor, chkDateCreated, chkDateOff, chkAll, chkProject})
            other->setChecked(false);
        txtHosp->clear();
        txtAbstractor->clear();
        txtProject->clear();
        resetDate(mskDateCreatedFrom);
        resetDate(mskDateCreatedTo);
        chkCaseID->setChecked(true);
        txtCaseId->setFocus();
    });
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (QCheckBox *other : {chkOnlyUOff, chkDateOff, chkDateCreated, chkHosp, chkAbstractor, chkCaseID, chkProject})
            other->setChecked(false);
        txtProject->clear();
        txtCaseId->clear();
        txtCaseId2->clear();
        txtHosp->clear();
        txtAbstractor->clear();
        resetDate(mskDateCreatedFrom);
        resetDate(mskDateCreatedTo);
        // With chkOnlyUOff ticked, the loop above has switched chkAll off through that box's rule.
        // Ticking it here starts this handler a second time, but by then the others are all off,
        // nothing toggles and the chain ends.
        chkAll->setChecked(true);
        chkAll->setFocus();
    });

    for (QLineEdit *box : {mskDateOffFrom, mskDateOffTo, mskDateCreatedFrom, mskDateCreatedTo, txtHosp,
                           txtAbstractor, txtCaseId, txtCaseId2, txtProject})
        box->installEventFilter(this);
}

bool frmPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtProject || watched == txtCaseId2)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only printable characters are judged. Backspace and similar keys carry a control
        // character, and arrow keys carry no text, so they pass; without this test the two boxes
        // could not be edited. Returning true swallows the key before the box sees it.
        if (!text.isEmpty() && text.at(0).isPrint() && FilterNumericKey(text.at(0).unicode()) == 0)
            return true;
    }
    // The rules run before the box handles its own focus event, which is still passed on below so
    // that cursor and selection work as usual.
    if (event->type() == QEvent::FocusIn && movedByUser(event))
        onFocusIn(watched);
    else if (event->type() == QEvent::FocusOut && movedByUser(event))
        onFocusOut(watched);
    return QDialog::eventFilter(watched, event);
}

void frmPrint::onFocusIn(QObject *box)
{
    // Ticking the criterion fires its toggled rule, which focuses a box that already has the
    // focus, so the chain stops there. Unticking chkCaseID clears both id boxes through its rule;
    // the explicit clear covers the case where it was already off.
    const auto enterCriterion = [this](QLineEdit *entered, QCheckBox *criterion) {
        SetFocusColors(entered);
        criterion->setChecked(true);
        chkAll->setChecked(false);
        chkCaseID->setChecked(false);
        txtCaseId->clear();
    };
    if (box == txtAbstractor)
        enterCriterion(txtAbstractor, chkAbstractor);
    else if (box == mskDateCreatedFrom)
        enterCriterion(mskDateCreatedFrom, chkDateCreated);
    else if (box == mskDateOffFrom)
        enterCriterion(mskDateOffFrom, chkDateOff);
    else if (box == txtProject)
        enterCriterion(txtProject, chkProject);
    else if (box == txtCaseId || box == txtCaseId2) {
        SetFocusColors(static_cast<QWidget *>(box));
        // If the criterion was off, its rule puts the focus in txtCaseId, even when txtCaseId2 was
        // the box entered. Together with onFocusOut, which unticks the criterion when txtCaseId is
        // left empty, this keeps a high end from being typed without a low one.
        chkCaseID->setChecked(true);
        chkAll->setChecked(false);
    } else if (box == txtHosp) {
        // Unlike the other text criteria, entering this box does not tick its criterion: chkHosp
        // must be ticked first, and tabbing through changes nothing.
        if (!chkHosp->isChecked())
            return;
        SetFocusColors(txtHosp);
        chkAll->setChecked(false);
        chkCaseID->setChecked(false);
        txtCaseId->clear();
    } else if (box == mskDateOffTo || box == mskDateCreatedTo) {
        QLineEdit *from = box == mskDateOffTo ? mskDateOffFrom : mskDateCreatedFrom;
        // An end date needs a start date. With the start empty the focus goes back to it; leaving
        // this box on the way unticks the criterion, and entering the start box ticks it again.
        if (DateBoxEmpty(typed(from)))
            focusLater(from);
        else
            SetFocusColors(static_cast<QWidget *>(box));
    }
}

void frmPrint::onFocusOut(QObject *box)
{
    // A criterion left without text is unticked, which undoes the tick that merely tabbing into
    // the box has set.
    const auto leaveText = [](QLineEdit *left, QCheckBox *criterion) {
        ResetFocusColors(left);
        if (left->text().trimmed().isEmpty())
            criterion->setChecked(false);
    };
    if (box == txtAbstractor)
        leaveText(txtAbstractor, chkAbstractor);
    else if (box == txtHosp)
        leaveText(txtHosp, chkHosp);
    else if (box == txtCaseId)
        leaveText(txtCaseId, chkCaseID);
    else if (box == txtCaseId2)
        ResetFocusColors(txtCaseId2);
    else if (box == mskDateOffFrom)
        leaveFromDate(mskDateOffFrom, chkDateOff);
    else if (box == mskDateCreatedFrom)
        leaveFromDate(mskDateCreatedFrom, chkDateCreated);
    else if (box == mskDateOffTo)
        leaveToDate(mskDateOffFrom, mskDateOffTo, chkDateOff);
    else if (box == mskDateCreatedTo)
        leaveToDate(mskDateCreatedFrom, mskDateCreatedTo, chkDateCreated);
    else if (box == txtProject)
        leaveProject();
}

// Returns true when the typed text is no valid date, after showing the message and sending the
// focus back to the box. The text itself is kept for correction. Callers test for an empty box
// first, since an empty date means "no criterion" and not a mistake.
bool frmPrint::dateRefused(QLineEdit *box)
{
    if (!TypedDateToIso(typed(box)).isEmpty())
        return false;
    MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(192));
    focusLater(box);
    return true;
}

void frmPrint::leaveFromDate(QLineEdit *from, QCheckBox *criterion)
{
    ResetFocusColors(from);
    if (DateBoxEmpty(typed(from)))
        criterion->setChecked(false);
    else
        dateRefused(from);
}

// An empty end date cancels the whole range: the start date is erased as well and the criterion
// unticked. So a range is kept from here only when its end has been filled in.
void frmPrint::leaveToDate(QLineEdit *from, QLineEdit *to, QCheckBox *criterion)
{
    ResetFocusColors(to);
    if (DateBoxEmpty(typed(to))) {
        resetDate(from);
        criterion->setChecked(false);
    } else {
        dateRefused(to);
    }
}

void frmPrint::leaveProject()
{
    ResetFocusColors(txtProject);
    if (!txtProject->text().trimmed().isEmpty()) {
        // ProjectExists is shared state, so it is read straight after this call and before
        // anything else can look up another project.
        FillProjectList(txtProject, 3);
        // Both conditions must hold: a project that exists is still turned down when its id is
        // above 20. The return keeps the tick; an empty or refused box falls through to the untick
        // at the end.
        if (ProjectExists && ParseProjectId(txtProject->text().trimmed()) <= 20)
            return;
        MsgBox(TextByNumber(1003), MsgStyle::OKOnly, ProgramTitle());
        txtProject->clear();
    }
    chkProject->setChecked(false);
}

QString frmPrint::caseIdText() const
{
    const QString high = txtCaseId2->text().trimmed();
    if (high.isEmpty())
        return txtCaseId->text();
    // The high end is joined to the whole list, so it extends the last id only: "1,3,5" and "8"
    // give "1,3,5-8".
    return txtCaseId->text().trimmed() + QStringLiteral("-") + high;
}

PrintPanels frmPrint::panels() const
{
    // Filled by position: the two labels first, then the two bars. This is not the order of the
    // grid, where each label sits beside its bar.
    return PrintPanels{pnlSearch, pnlStatus1, pnlStatus, pnlStatus2};
}

void frmPrint::cmdSelect_Click()
{
    if (m_running)
        return;
    const QList<QCheckBox *> boxes{chkOnlyUOff, chkDateOff, chkDateCreated, chkHosp,
                                   chkAbstractor, chkCaseID, chkProject, chkAll};
    // With nothing ticked there is no query at all; an earlier selection and the state of the
    // print buttons stay as they were.
    if (std::none_of(boxes.begin(), boxes.end(), [](QCheckBox *b) { return b->isChecked(); })) {
        pnlSearch->clear();
        return;
    }
    for (QProgressBar *b : {pnlStatus, pnlStatus2}) {
        b->setValue(0);
        b->setTextVisible(false);
    }
    pnlStatus1->clear();
    QCoreApplication::processEvents();

    PrintCriteria criteria;
    criteria.onlyUnexported = chkOnlyUOff->isChecked();
    criteria.dateOffLoaded = chkDateOff->isChecked();
    // Dates go through typed(), so BuildPrintCondition receives the mask with blanks for missing
    // digits, in the same form that the leaving rules check.
    criteria.offLoadedFrom = typed(mskDateOffFrom);
    criteria.offLoadedTo = typed(mskDateOffTo);
    criteria.dateCreated = chkDateCreated->isChecked();
    criteria.createdFrom = typed(mskDateCreatedFrom);
    criteria.createdTo = typed(mskDateCreatedTo);
    criteria.hospital = chkHosp->isChecked();
    criteria.hospitalId = txtHosp->text();
    criteria.abstractor = chkAbstractor->isChecked();
    criteria.abstractorId = txtAbstractor->text();
    criteria.caseIds = chkCaseID->isChecked();
    criteria.caseIdList = caseIdText();
    criteria.project = chkProject->isChecked();
    criteria.projectId = txtProject->text();
    criteria.all = chkAll->isChecked();

    const PrintCondition condition = BuildPrintCondition(criteria);
    // The box shows the hospital as the condition words it. This comes before the refusal test, so
    // the text is replaced even when the criteria are turned down.
    if (criteria.hospital && !criteria.all)
        txtHosp->setText(condition.hospitalShown);
    if (!condition.accepted) {
        MsgBox(condition.refusal, condition.refusalStyle, condition.refusalTitle);
        return;
    }

    pnlSearch->setText(TextByNumber(963));
    // The query below blocks the window, so the panel text has to be painted first.
    QCoreApplication::processEvents();
    qint64 count = 0;
    try {
        std::shared_ptr<hl::Abstract> selection;
        if (condition.all) {
            selection = DataGateway->GetAbstract(0, -1, -1);
        } else {
            DataGateway->setCursorLocation(3);
            selection = DataGateway->GetAbstract(-1, -1, -1, condition.where, condition.values);
        }
        // Stored even when it is null or holds no records. runPrint stops on a null pointer, while
        // an empty selection is kept from printing by the disabled buttons below.
        AbstractRecords = selection;
        count = selection ? selection->RecordCount() : 0;
        if (selection)
            selection->setAutoFormatValues(true);
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2304) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(94));
        pnlSearch->clear();
        return;
    }
    if (count < 0)
        return;
    if (count == 0) {
        pnlSearch->setText(TextByNumber(972));
        SharedRecordset = db::Recordset();
    } else if (count == 1) {
        pnlSearch->setText(TextByNumber(973));
    } else {
        // For 12 records the panel shows " 12" followed by text 974; none and one have texts of
        // their own without a number.
        pnlSearch->setText(QStringLiteral(" ") + QString::number(count) + TextByNumber(974));
    }
    cmdPrint->setEnabled(count > 0);
    cmdPrintFile->setEnabled(count > 0);
}

// Ending a run switches all five buttons on, whatever their state was before, so the caller must
// then turn off those that should not be on. cmdHelp and cmdPrinter are not touched and remain
// usable during a run.
void frmPrint::setRunning(bool running)
{
    m_running = running;
    for (QPushButton *b : {cmdSelect, cmdPrint, cmdPrintFile, cmdCancel, cmdPrintTextFile})
        b->setEnabled(!running);
    if (running)
        SetHourglassPointer();
    else
        SetDefaultPointer();
}

void frmPrint::runPrint(bool toPrinter)
{
    // The click handlers are public and can be called without a click, so a disabled button alone
    // would not keep a second run out.
    if (m_running || !AbstractRecords)
        return;
    // GeneratePrintFile is handed only the panels, so the destination and the path have to be in
    // the shared variables before it is called.
    PrintToPrinter = toPrinter;
    PrintTextFilePath = PrintTextFile();
    // A run to file starts without the previous file and makes sure the folder exists. A run to
    // the printer leaves an existing text file as it is.
    if (!toPrinter) {
        const QFileInfo file(PrintTextFilePath);
        if (file.isFile())
            QFile::remove(PrintTextFilePath);
        QDir().mkpath(file.absolutePath());
    }
    setRunning(true);
    GeneratePrintFile(panels());
    setRunning(false);
    // Must follow setRunning(false), which has just enabled these buttons. A selection is good for
    // one run; printing again takes a new selection, so the focus goes to cmdSelect.
    cmdPrint->setEnabled(false);
    cmdPrintFile->setEnabled(false);
    updateTextFileButton();
    cmdSelect->setFocus();
}

void frmPrint::cmdPrint_Click()
{
    runPrint(true);
}

void frmPrint::cmdPrintFile_Click()
{
    runPrint(false);
}

void frmPrint::cmdPrinter_Click()
{
    subsystems::desktop().ShowPrinterSetup();
}

void frmPrint::cmdPrintTextFile_Click()
{
    if (m_running)
        return;
    PrintTextFilePath = PrintTextFile();
    frmPrintFile window(this);
    window.exec();
}

void frmPrint::cmdHelp_Click()
{
    subsystems::desktop().ShowHelpContext(HelpTopic);
}

void frmPrint::cmdCancel_Click()
{
    if (m_running)
        return;
    SharedRecordset = db::Recordset();
    done(QDialog::Rejected);
}

void frmPrint::updateTextFileButton()
{
    // The file is looked up on each call, so this has to run again whenever a run may have created
    // or removed it, and after m_running has changed.
    cmdPrintTextFile->setEnabled(!m_running && QFileInfo(PrintTextFile()).isFile());
}

void frmPrint::closeEvent(QCloseEvent *event)
{
    // Tested before SharedRecordset is emptied, so an attempt to close during a run neither closes
    // the window nor drops the records.
    if (m_running) {
        event->ignore();
        return;
    }
    SharedRecordset = db::Recordset();
    QDialog::closeEvent(event);
}

// Esc comes here directly and not through closeEvent, so the running test is needed in both.
// cmdCancel_Click calls done() and makes the test itself.
void frmPrint::reject()
{
    if (!m_running)
        QDialog::reject();
}
