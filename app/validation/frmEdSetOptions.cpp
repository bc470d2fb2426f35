/*
 * Builds the three-tab preferences dialog and moves values between its controls and the shared
 * CurrentConfig. The constructor creates the widgets, connects their signals and only then fills
 * them through loadWindow, which relies on FillForm. Changes made by the user raise OptionsChanged
 * and CurrentConfig.Changed through markChanged. takeControls carries the controls back into
 * CurrentConfig, ApplyOptions follows that with UpdateAll, and Form gathers the values a save
 * needs from outside CurrentConfig.
 */
#include "frmEdSetOptions.h"
#include "HelpButton.h"

#include "BoundDates.h"
#include "DateMask.h"
#include "DisplayTypeStore.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "PreferencesTab.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The configuration chooser: opening its list refills it from the stored
// rows and keeps the text typed so far.
class ConfigChooser : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Left empty, the box behaves as a plain QComboBox.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        // The refill has to come before the base call, which sizes and shows the popup from the
        // items present at that moment.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Makes a child widget under an object name. The text reaches check boxes, push buttons and labels
// only; for another type it is dropped, which is why group boxes get their captions through
// setTitle.
template <class W>
W *named(QWidget *parent, const char *name, const QString &text = QString())
{
    W *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    // Decided at compile time, because QComboBox and QTabWidget have no setText and an ordinary if
    // would not compile for them.
    if constexpr (std::is_same_v<W, QCheckBox> || std::is_same_v<W, QPushButton> || std::is_same_v<W, QLabel>)
        w->setText(text);
    return w;
}

// The caption comes from SetHelpCaption, so the button is made with an empty text.
QPushButton *helpButton(QWidget *parent, const char *name)
{
    auto *button = named<QPushButton>(parent, name, QString());
    SetHelpCaption(button);
    return button;
}

// A date box's bound; a box with no digit typed holds no bound.
QString boundText(const QLineEdit *box)
{
    const QString text = box->text();
    // One digit is enough to return the whole text, complete or not; a box showing only separators
    // or blanks gives an empty string. Completeness is checked separately by datesAccepted.
    return text.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? text : QString();
}

// The names come in configid order, not alphabetically; an empty table gives an empty list.
QStringList storedConfigNames()
{
    QStringList names;
    db::Recordset rows;
    rows.Open(QStringLiteral("SELECT ConfigName FROM Preferences ORDER BY configid"), RegistryConnection,
              db::adOpenStatic, db::adLockReadOnly);
    for (; !rows.EOF_(); rows.MoveNext())
        names << rows.value(QStringLiteral("ConfigName")).toString();
    return names;
}

} // namespace

frmEdSetOptions::frmEdSetOptions(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEdSetOptions"));
    setModal(true);
    setWindowTitle(TextByNumber(220));
    // Runs before the layouts below, which place the chooser, the description box and the command
    // buttons it creates.
    buildCommands();
    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto *editOptions = new QWidget;
    editOptions->setObjectName(QStringLiteral("tabEditOptions"));
    buildEditOptionsTab(editOptions);
    tabPreferences = new PreferencesTab;
    auto *configuration = new QWidget;
    configuration->setObjectName(QStringLiteral("tabConfiguration"));
    buildConfigurationTab(configuration);
    // The order of the tabs matters: loadWindow opens position 2, and the general help button
    // picks its topic by position.
    SSTab1->addTab(editOptions, QStringLiteral("V&etra options"));
    SSTab1->addTab(tabPreferences, TextByNumber(228));
    SSTab1->addTab(configuration, TextByNumber(227));

    auto *top = new QGridLayout;
    top->addWidget(named<QLabel>(this, "lblConfig", TextByNumber(266)), 0, 0);
    top->addWidget(cmbConfig, 0, 1);
    top->addWidget(cbDefault, 0, 2);
    top->addWidget(named<QLabel>(this, "lblDesc", TextByNumber(263)), 1, 0);
    top->addWidget(txtDesc, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdNew, cmdSave, cmdSaveAs, cmdRemove, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdHelpGeneral);
    auto *body = new QVBoxLayout(this);
    body->addLayout(top);
    body->addWidget(SSTab1);
    body->addLayout(buttons);
    // The window always takes the size its layout asks for, so the user cannot resize it and a
    // wide caption widens the whole window.
    body->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before the filling, so that the rule tying cbRunMulti to cbRunSingle already works
    // while loadWindow sets the boxes.
    connectControls();
    loadWindow();
    adjustSize();
    CentreOnScreen(this);
}

void frmEdSetOptions::buildCommands()
{
    auto *chooser = new ConfigChooser(this);
    chooser->setObjectName(QStringLiteral("cmbConfig"));
    chooser->setEditable(true);
    // Pressing Enter on a typed name must not add it to the list, which holds stored names only.
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->setMinimumWidth(Twips(3600));
    chooser->beforePopup = [this] { cmbConfig_DropDown(); };
    cmbConfig = chooser;
    cbDefault = named<QCheckBox>(this, "cbDefault", TextByNumber(223));
    // Display only: FillForm ticks it from IsDefault, and Save passes its state on to SaveCommand.
    cbDefault->setEnabled(false);
    txtDesc = named<QLineEdit>(this, "txtDesc");
    cmdNew = named<QPushButton>(this, "cmdNew", TextByNumber(221));
    cmdSave = named<QPushButton>(this, "cmdSave", TextByNumber(224));
    cmdSaveAs = named<QPushButton>(this, "cmdSaveAs", TextByNumber(225));
    cmdRemove = named<QPushButton>(this, "cmdRemove", TextByNumber(222));
    cmdClose = named<QPushButton>(this, "cmdClose", TextByNumber(226));
    cmdHelpGeneral = helpButton(this, "cmdHelpGeneral");
}

void frmEdSetOptions::buildEditOptionsTab(QWidget *tab)
{
    txtEditSets2 = named<QLineEdit>(tab, "txtEditSets2");
    // This box and txtDisplay only mirror the edit set and display type chosen on the
    // Configuration tab.
    txtEditSets2->setEnabled(false);
    txtDisplay = named<QLineEdit>(tab, "txtDisplay");
    txtDisplay->setEnabled(false);

    SSFrame1 = named<QGroupBox>(tab, "SSFrame1");
    SSFrame1->setTitle(TextByNumber(1855));
    cbSkipEmpty = named<QCheckBox>(SSFrame1, "cbSkipEmpty", TextByNumber(246));
    cbSkipFail = named<QCheckBox>(SSFrame1, "cbSkipFail", TextByNumber(245));
    cbSuppressWarn = named<QCheckBox>(SSFrame1, "cbSuppressWarn", TextByNumber(244));
    cmdIndividualEdits = named<QPushButton>(SSFrame1, "cmdIndividualEdits", TextByNumber(247));
    auto *options = new QVBoxLayout(SSFrame1);
    for (QWidget *w : std::initializer_list<QWidget *>{cbSkipEmpty, cbSkipFail, cbSuppressWarn, cmdIndividualEdits})
        options->addWidget(w);

    SSFrame2 = named<QGroupBox>(tab, "SSFrame2");
    SSFrame2->setTitle(TextByNumber(1856));
    cbRunOnOpen = named<QCheckBox>(SSFrame2, "cbRunOnOpen", TextByNumber(251));
    cbRunSingle = named<QCheckBox>(SSFrame2, "cbRunSingle", TextByNumber(248));
    cbRunMulti = named<QCheckBox>(SSFrame2, "cbRunMulti", TextByNumber(249));
    cbRunOnMove = named<QCheckBox>(SSFrame2, "cbRunOnMove", TextByNumber(250));
    cbRunOnSave = named<QCheckBox>(SSFrame2, "cbRunOnSave", TextByNumber(252));
    auto *points = new QVBoxLayout(SSFrame2);
    points->addWidget(cbRunOnOpen);
    points->addWidget(cbRunSingle);
    // Set in under cbRunSingle because it depends on it: connectControls unticks and disables it
    // whenever cbRunSingle goes off.
    auto *indented = new QHBoxLayout;
    indented->addSpacing(Twips(300));
    indented->addWidget(cbRunMulti);
    points->addLayout(indented);
    points->addWidget(cbRunOnMove);
    points->addWidget(cbRunOnSave);

    SSFrame3 = named<QGroupBox>(tab, "SSFrame3");
    SSFrame3->setTitle(TextByNumber(1857));
    auto *dates = new QFormLayout(SSFrame3);
    const char *names[3] = {"LowerBDt", "UpperDXDt", "UpperFUDt"};
    // Pointers to the members, so that the loop can assign them. The order must match dateBox and
    // the captions: i = 0 gives LowerBDt, box 1, text 253; i = 2 gives UpperFUDt, box 3, text 255.
    QLineEdit **boxes[3] = {&LowerBDt, &UpperDXDt, &UpperFUDt};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = named<QLineEdit>(SSFrame3, names[i]);
        SetDateInputMask(box, DatePlaces::DigitOnly);
        box->setMaximumWidth(Twips(1500));
        // The box's loss of focus reaches DateBox_LostFocus through eventFilter.
        box->installEventFilter(this);
        dates->addRow(TextByNumber(253 + i), box);
        *boxes[i] = box;
    }

    cmdResults = named<QPushButton>(tab, "cmdResults", TextByNumber(242));
    cmdResults->setStyleSheet(QStringLiteral("QPushButton#cmdResults { border: 2px solid #0060c0; padding: 4px 12px; }"));
    cmdHelpEdits = helpButton(tab, "cmdHelpEdits");

    auto *names2 = new QFormLayout;
    names2->addRow(TextByNumber(256), txtEditSets2);
    names2->addRow(TextByNumber(257), txtDisplay);
    auto *grid = new QGridLayout(tab);
    grid->addLayout(names2, 0, 0, 1, 2);
    // The date bounds across the whole width below the two option frames:
    // beside each other, their longest captions (in Spanish) made the window
    // wider than a 1024-pixel screen.
    grid->addWidget(SSFrame1, 1, 0);
    grid->addWidget(SSFrame2, 1, 1);
    grid->addWidget(SSFrame3, 2, 0, 1, 2);
    auto *review = new QHBoxLayout;
    review->addWidget(cmdResults);
    review->addStretch();
    review->addWidget(cmdHelpEdits);
    grid->addLayout(review, 3, 0, 1, 2);
    // The empty row 4 takes up spare height, so the controls stay together at the top of the tab.
    grid->setRowStretch(4, 1);
}

void frmEdSetOptions::buildConfigurationTab(QWidget *tab)
{
    Label11 = named<QLabel>(tab, "Label11",
                            QStringLiteral("Configuration changes seen immediately upon change of Configuration name "
                                           "in abstract grid:"));
    QFont bold = Label11->font();
    bold.setBold(true);
    Label11->setFont(bold);
    // Without wrapping, this long sentence would set the width of the fixed-size window.
    Label11->setWordWrap(true);
    cmbDisplay = named<QComboBox>(tab, "cmbDisplay");
    cmbEditSets = named<QComboBox>(tab, "cmbEditSets");
    Frame9 = named<QGroupBox>(tab, "Frame9");
    Frame9->setTitle(QStringLiteral("Select Collaborative Staging Calculations"));
    Check1 = named<QCheckBox>(Frame9, "Check1", QStringLiteral("SEER77"));
    Check2 = named<QCheckBox>(Frame9, "Check2", QStringLiteral("SEER2000"));
    Check3 = named<QCheckBox>(Frame9, "Check3", QStringLiteral("AJCC"));
    auto *staging = new QHBoxLayout(Frame9);
    staging->addWidget(Check1);
    staging->addWidget(Check2);
    staging->addWidget(Check3);
    staging->addStretch();
    auto *lists = new QFormLayout;
    lists->addRow(TextByNumber(257), cmbDisplay);
    lists->addRow(TextByNumber(256), cmbEditSets);
    auto *column = new QVBoxLayout(tab);
    column->addWidget(Label11);
    column->addLayout(lists);
    column->addWidget(Frame9);
    column->addStretch();
}

void frmEdSetOptions::connectControls()
{
    // Only what the user does marks the configuration changed: the boxes
    // filled from CurrentConfig raise no user signals.
    for (QCheckBox *box : {cbSkipEmpty, cbSkipFail, cbSuppressWarn, cbRunOnOpen, cbRunSingle, cbRunMulti,
                           cbRunOnMove, cbRunOnSave, Check1, Check2, Check3})
        connect(box, &QCheckBox::clicked, this, &frmEdSetOptions::markChanged);
    connect(txtDesc, &QLineEdit::textEdited, this, &frmEdSetOptions::markChanged);
    // Counts from 1 as dateBox does. The number is captured by value, so each box's handler keeps
    // its own.
    for (int which = 1; which <= 3; ++which)
        connect(dateBox(which), &QLineEdit::textEdited, this, [this, which] {
            // datesAccepted checks only the boxes flagged here.
            m_dateEdited[which] = true;
            markChanged();
        });
    connect(tabPreferences, &PreferencesTab::changed, this, &frmEdSetOptions::markChanged);
    // Uses toggled rather than clicked, so the rule also holds when FillForm changes the box.
    // Nothing is emitted when the state stays the same, so FillForm repeats the rule itself.
    connect(cbRunSingle, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            cbRunMulti->setChecked(false);
        cbRunMulti->setEnabled(on);
    });

    // activated comes only from a choice by the user; filling the lists or setting their index in
    // code does not start these handlers.
    connect(cmbConfig, &QComboBox::activated, this, [this](int at) { cmbConfig_Click(cmbConfig->itemText(at)); });
    connect(cmbDisplay, &QComboBox::activated, this, [this] { cmbDisplay_Click(); });
    connect(cmbEditSets, &QComboBox::activated, this, [this](int at) { cmbEditSets_Click(at); });
    connect(cmdNew, &QPushButton::clicked, this, &frmEdSetOptions::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEdSetOptions::cmdSave_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmEdSetOptions::cmdSaveAs_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmEdSetOptions::cmdRemove_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEdSetOptions::cmdClose_Click);
    connect(cmdResults, &QPushButton::clicked, this, &frmEdSetOptions::cmdResults_Click);
    connect(cmdIndividualEdits, &QPushButton::clicked, this, &frmEdSetOptions::cmdIndividualEdits_Click);
    connect(cmdHelpEdits, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(10216); });
    connect(cmdHelpGeneral, &QPushButton::clicked, this, [this] {
        static const int topics[3] = {10216, 10275, 10370};
        // currentIndex is -1 when no tab is current, so it is held to 0-2 before indexing;
        // position 1 gives topic 10275.
        subsystems::desktop().ShowHelpContext(topics[qBound(0, SSTab1->currentIndex(), 2)]);
    });
}

void frmEdSetOptions::loadWindow()
{
    SSTab1->setCurrentIndex(2);
    tabPreferences->ShowFolders();
    OptionsChanged = EditSetChanged = false;
    cmbConfig->addItems(storedConfigNames());
    db::Recordset row;
    // The name is bound as a parameter, so a quote inside it cannot break the statement. Desc is
    // quoted because it is an SQL keyword.
    row.OpenWith(QStringLiteral("SELECT ConfigName, \"Desc\" FROM Preferences WHERE ConfigName = ?"),
                 {CurrentConfig.ConfigName}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    if (!row.EOF_()) {
        txtDesc->setText(row.value(QStringLiteral("Desc")).toString());
        cmbConfig->setEditText(row.value(QStringLiteral("ConfigName")).toString());
    } else {
        cmbConfig->setEditText(QString());
    }
    FillDisplayTypeList(cmbDisplay, true);
    // A display type that is not in the list leaves nothing selected, which Form later reports as
    // displaySelected being false.
    if (SelectListItemByText(cmbDisplay, CurrentConfig.DisplayName) < 0)
        cmbDisplay->setCurrentIndex(-1);
    // Element 0 is left out, so EditSetNames[1] stands at list position 0. EditSetIndex is such a
    // list position, not an index into EditSetNames.
    cmbEditSets->addItems(CurrentConfig.EditSetNames.mid(1));
    cmbEditSets->setCurrentIndex(CurrentConfig.EditSetIndex);
    FillForm();
    // FillForm leaves both flags true, so they are cleared after it; otherwise merely opening the
    // window would count as a change.
    OptionsChanged = EditSetChanged = false;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdNew, cmdSave, cmdSaveAs, cmdRemove, cmbEditSets, cmbDisplay,
                                                      cmbConfig, txtDesc})
        w->setEnabled(!AbstractOpen);
}

void frmEdSetOptions::FillForm()
{
    // Raised so that a configuration loaded later counts as not yet applied and its edits as not
    // yet run. loadWindow takes this back for the first filling.
    OptionsChanged = EditSetChanged = true;
    tabPreferences->ShowSettings();
    showStagingChoices();
    tabPreferences->ShowFolders();
    EditConfig &c = CurrentConfig;
    // The substitute name goes into CurrentConfig itself, not just the caption; cmdNew_Click
    // clears the name and relies on this.
    if (c.ConfigName.isEmpty())
        c.ConfigName = QStringLiteral("Untitled");
    showCaption(891);
    LowerBDt->setText(c.LowerBDt);
    UpperDXDt->setText(c.UpperDXDt);
    UpperFUDt->setText(c.UpperFUDt);
    for (int which = 1; which <= 3; ++which) {
        // setText raises no textEdited, so a stored bound stays unflagged, and is not checked by
        // datesAccepted, until the user types in its box.
        m_dateEdited[which] = false;
        // A refused date leaves the other two boxes disabled, so all three are opened again for
        // the newly shown values.
        dateBox(which)->setEnabled(true);
    }
    SelectListItemByText(cmbDisplay, c.DisplayName);
    SelectListItemByText(cmbEditSets, c.EditSetName);
    txtEditSets2->setText(c.EditSetName);
    txtDisplay->setText(cmbDisplay->currentText());
    cbRunOnOpen->setChecked(c.RunOnOpen);
    cbRunSingle->setChecked(c.RunSingle);
    cbRunMulti->setChecked(c.RunMulti);
    cbRunOnMove->setChecked(c.RunOnMove);
    cbRunOnSave->setChecked(c.RunOnSave);
    // Each option is one bit of the word: RunFlags 130 is 128 + 2 and ticks cbSkipFail and
    // cbSuppressWarn, but not cbSkipEmpty.
    cbSkipEmpty->setChecked(c.RunFlags & 1);
    cbSkipFail->setChecked(c.RunFlags & 2);
    cbSuppressWarn->setChecked(c.RunFlags & 128);
    cbDefault->setChecked(c.IsDefault);
    // Repeated here because cbRunSingle sends no signal if it was already off; a stored RunMulti
    // without RunSingle would otherwise stay ticked.
    if (!cbRunSingle->isChecked())
        cbRunMulti->setChecked(false);
    cbRunMulti->setEnabled(cbRunSingle->isChecked());
    // Comes last, so the configuration just shown has nothing to save, although OptionsChanged
    // stays true.
    c.Changed = false;
}

void frmEdSetOptions::showStagingChoices()
{
    // The preference is a sum of bits: 5 is 4 + 1 and ticks Check1 and Check3. A value outside 1-7
    // ticks none.
    const int bits = CSCalculationPref >= 1 && CSCalculationPref <= 7 ? CSCalculationPref : 0;
    Check1->setChecked(bits & 1);
    Check2->setChecked(bits & 2);
    Check3->setChecked(bits & 4);
}

void frmEdSetOptions::showCaption(int number)
{
    setWindowTitle(TextByNumber(number) + QLatin1Char(' ') + CurrentConfig.ConfigName);
}

// The two flags serve different questions: OptionsChanged tells New and the results command that
// options await applying, while CurrentConfig.Changed makes Close ask about saving.
void frmEdSetOptions::markChanged()
{
    OptionsChanged = true;
    CurrentConfig.Changed = true;
}

QLineEdit *frmEdSetOptions::dateBox(int which) const
{
    // Any number other than 1 or 2 gives UpperFUDt, so callers must keep to 1-3.
    return which == 1 ? LowerBDt : which == 2 ? UpperDXDt : UpperFUDt;
}

bool frmEdSetOptions::eventFilter(QObject *watched, QEvent *event)
{
    // While a check disables boxes and shows its message, the focus changes it causes must not
    // start another check.
    if (event->type() == QEvent::FocusOut && !m_checkingDate) {
        for (int which = 1; which <= 3; ++which)
            if (watched == dateBox(which)) {
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                // A menu or another window taking the focus is no leaving of the box.
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                    DateBox_LostFocus(which);
            }
    }
    // The event is passed on even after a refused date, so the box still does its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// The edit set is not taken here, because cmbEditSets_Click hands it to SwitchEditSet as soon as
// it is chosen.
void frmEdSetOptions::takeControls()
{
    EditConfig &c = CurrentConfig;
    c.DisplayName = cmbDisplay->currentText();
    c.LowerBDt = boundText(LowerBDt);
    c.UpperDXDt = boundText(UpperDXDt);
    c.UpperFUDt = boundText(UpperFUDt);
    c.RunOnOpen = cbRunOnOpen->isChecked();
    c.RunSingle = cbRunSingle->isChecked();
    c.RunMulti = cbRunMulti->isChecked();
    c.RunOnMove = cbRunOnMove->isChecked();
    c.RunOnSave = cbRunOnSave->isChecked();
    // The word is rebuilt from the three boxes alone. Adding works like combining bits because
    // each value is a separate bit: skip empty with suppress warnings gives 1 + 128 = 129.
    c.RunFlags = (cbSkipEmpty->isChecked() ? 1 : 0) + (cbSkipFail->isChecked() ? 2 : 0)
                 + (cbSuppressWarn->isChecked() ? 128 : 0);
}

// Does not check the dates, so callers run datesAccepted first. CurrentConfig must be filled
// before UpdateAll. EditSetChanged is left to the caller, which knows whether the edits were run
// again.
void frmEdSetOptions::ApplyOptions()
{
    takeControls();
    UpdateAll();
    OptionsChanged = false;
}

// Only reads the controls; neither CurrentConfig nor the flags change.
ConfigForm frmEdSetOptions::Form() const
{
    ConfigForm form;
    form.displaySelected = cmbDisplay->currentIndex() >= 0;
    form.description = txtDesc->text();
    form.seerSummary1977 = Check1->isChecked();
    form.seerSummary2000 = Check2->isChecked();
    form.ajcc = Check3->isChecked();
    // Both folders are shown with the platform's separators and handed over with forward slashes,
    // as Qt writes paths.
    form.defaultDbFolder = QDir::fromNativeSeparators(tabPreferences->txtDefDB->text());
    form.defaultBackupFolder = QDir::fromNativeSeparators(tabPreferences->txtDefBK->text());
    return form;
}
