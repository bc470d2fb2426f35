/*
 * Takes an import file from choice to result in one window. A chosen file is checked first, and
 * only one that passes is kept in m_file and enables the import button. The import then gathers
 * the projects and options from the widgets, runs as one blocking call and reports its counters
 * through WindowProgress. Its notes go to the list of rejected records, and its outcome to the
 * progress bar or a message. The button is switched off afterwards, so another import needs a
 * fresh choice of file.
 */
#include "frmImport.h"
#include "HelpButton.h"

#include "ImportFileChooser.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"
#include "frmImportLog.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int HelpTopic = 10190;

// Returns the widget it was given, so a member can be created, named and assigned in one line.
// Object names may hold characters that an identifier cannot, as in "optComplete(0)".
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The sunken frame and minimum width keep the box visible while it is still empty, as the values
// are until a file is chosen.
QLabel *valueLabel(const char *name)
{
    auto *label = named(new QLabel, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(Twips(1200));
    return label;
}

// Does nothing when the main window is not loaded or has no such panel, so the import does not
// depend on it. The panel is a different widget from this window's own pnlStatus, which is a
// progress bar.
void showOnMainStatus(const QString &text)
{
    if (QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin")))
        if (auto *panel = main->findChild<QLabel *>(QStringLiteral("pnlStatus")))
            panel->setText(text);
}

// Shows the counters as the import goes, repainted at once but at most
// every 50 ms, so painting never slows a large file down.
class WindowProgress : public ImportProgress
{
public:
    // Keeps a reference to the window, so it must not outlive it. The clock starts here because
    // record reads the elapsed time from its first call.
    explicit WindowProgress(frmImport &w) : m_w(w) { m_clock.start(); }
    // Every call updates the texts, while the explicit repaint is rationed. repaint() paints
    // before it returns, whereas update() would leave the painting to the event loop.
    void record(qint64 current, qint64 created, qint64 voided, int percent) override
    {
        m_w.lblCurrent->setText(QString::number(current));
        m_w.lblLoaded->setText(QString::number(created));
        m_w.lblVoided->setText(QString::number(voided));
        m_w.pnlStatus->setValue(percent);
        // With calls 10, 30 and 55 ms after the last repaint, only the third repaints, and the
        // clock starts again. At 100 percent the time is ignored, so the final counts are not left
        // unpainted.
        if (m_clock.elapsed() >= 50 || percent >= 100) {
            m_clock.restart();
            m_w.repaint();
        }
    }

private:
    frmImport &m_w;
    QElapsedTimer m_clock;
};

} // namespace

// Builds the widgets and layout, connects them, then fills in texts and projects. The import
// button starts disabled and is enabled by cmdSelect_Click once a file has passed its check.
frmImport::frmImport(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImport"));
    setModal(true);
    Label1 = named(new QLabel, "Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Twips(7000));
    Label2 = named(new QLabel, "Label2");
    Label3 = named(new QLabel, "Label3");
    Label15 = named(new QLabel, "Label15");
    for (QLabel *rule : {Label3, Label15})
        rule->setMaximumWidth(Twips(7000));
    lblFileCaption = named(new QLabel, "lblFileCaption");
    lblTotalCaption = named(new QLabel, "lblTotalCaption");
    lblTypeCaption = named(new QLabel, "lblTypeCaption");
    lblLayoutCaption = named(new QLabel, "lblLayoutCaption");
    lblCrLfCaption = named(new QLabel, "lblCrLfCaption");
    lblCurrentCaption = named(new QLabel, "lblCurrentCaption");
    lblLoadedCaption = named(new QLabel, "lblLoadedCaption");
    lblVoidedCaption = named(new QLabel, "lblVoidedCaption");
    lblProjectsCaption = named(new QLabel, "lblProjectsCaption");
    lblProjectsHint = named(new QLabel, "lblProjectsHint");
    Label13_1 = named(new QLabel, "Label13(1)");
    lblRejected = named(new QLabel, "lblRejected");
    lblTotal = valueLabel("lblTotal");
    lblType = valueLabel("lblType");
    lblLayoutVer = valueLabel("lblLayoutVer");
    lblCrLf = valueLabel("lblCrLf");
    lblCurrent = valueLabel("lblCurrent");
    lblLoaded = valueLabel("lblLoaded");
    lblVoided = valueLabel("lblVoided");
    txtFileName = named(new QLineEdit, "txtFileName");
    txtFileName->setReadOnly(true);
    lstProjects = named(new QListWidget, "lstProjects");
    // Several projects can be assigned in one import; each click switches one entry on or off
    // without touching the others.
    lstProjects->setSelectionMode(QAbstractItemView::MultiSelection);
    lstProjects->setSortingEnabled(true);
    lstProjects->setMaximumHeight(Twips(1500));
    lstRejected = named(new QListWidget, "lstRejected");
    lstRejected->setMaximumHeight(Twips(1200));
    // A line names a record, a column and a field: it wraps rather than
    // hide its end behind a scroll bar.
    lstRejected->setWordWrap(true);
    lstRejected->setResizeMode(QListView::Adjust);
    lstRejected->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chkProjects = named(new QCheckBox, "chkProjects");
    chkOffLoad = named(new QCheckBox, "chkOffLoad");
    SSFrame1 = named(new QGroupBox, "SSFrame1");
    optComplete0 = named(new QRadioButton, "optComplete(0)");
    optComplete1 = named(new QRadioButton, "optComplete(1)");
    auto *completion = new QHBoxLayout(SSFrame1);
    completion->addWidget(optComplete0);
    completion->addWidget(optComplete1);
    cmdSelect = named(new QPushButton, "cmdSelect");
    cmdImport = named(new QPushButton, "cmdImport");
    cmdLog = named(new QPushButton, "cmdLog");
    cmdClose = named(new QPushButton, "cmdClose");
    cmdHelp = named(new QPushButton, "cmdHelp");
    pnlStatus = named(new QProgressBar, "pnlStatus");
    pnlStatus->setRange(0, 100);

    auto *main = new QVBoxLayout(this);
    auto *warning = new QHBoxLayout;
    warning->addWidget(Label2, 0, Qt::AlignTop);
    warning->addWidget(Label1, 1);
    main->addLayout(warning);
    main->addWidget(Label3);
    auto *file = new QGridLayout;
    file->addWidget(cmdSelect, 0, 0);
    file->addWidget(lblFileCaption, 1, 0);
    file->addWidget(txtFileName, 1, 1, 1, 3);
    // The facts about the file take rows 2 to 5 in columns 0 and 1, under the select button and
    // the file name.
    const std::pair<QLabel *, QLabel *> facts[] = {{lblTotalCaption, lblTotal}, {lblTypeCaption, lblType},
                                                   {lblLayoutCaption, lblLayoutVer}, {lblCrLfCaption, lblCrLf}};
    int r = 2;
    for (const auto &[caption, value] : facts) {
        file->addWidget(caption, r, 0);
        file->addWidget(value, r++, 1);
    }
    const std::pair<QLabel *, QLabel *> counters[] = {{lblCurrentCaption, lblCurrent}, {lblLoadedCaption, lblLoaded},
                                                      {lblVoidedCaption, lblVoided}};
    // The row starts again at 2, so the three counters stand beside the file facts, in columns 2
    // and 3.
    r = 2;
    for (const auto &[caption, value] : counters) {
        file->addWidget(caption, r, 2);
        file->addWidget(value, r++, 3);
    }
    main->addLayout(file);
    main->addWidget(Label15);
    main->addWidget(lblProjectsCaption);
    main->addWidget(lblProjectsHint);
    main->addWidget(lstProjects);
    main->addWidget(Label13_1);
    main->addWidget(chkProjects);
    main->addWidget(chkOffLoad);
    main->addWidget(SSFrame1);
    main->addWidget(lblRejected);
    main->addWidget(lstRejected);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdImport, cmdLog, cmdClose, cmdHelp})
        buttons->addWidget(b);
    main->addLayout(buttons);
    main->addWidget(pnlStatus);
    // The window keeps to the size its layout asks for and follows it when the contents change;
    // the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    // Connected to toggled, so the project selection is cleared both when the box is ticked and
    // when it is unticked.
    connect(chkProjects, &QCheckBox::toggled, this, [this] { chkProjects_Click(); });
    connect(cmdLog, &QPushButton::clicked, this, [this] {
        frmImportLog log(this);
        log.exec();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });

    LoadFormTexts();
    // A failure to read the projects is reported and the window still opens. An exception must not
    // leave the constructor here.
    try {
        FillProjectList(lstProjects, 1);
    } catch (const std::exception &e) {
        message(TextByNumber(2252) + QString::fromUtf8(e.what()));
    }
    // With a single project there is nothing to choose, so it is selected at once and satisfies
    // the test in cmdImport_Click.
    if (lstProjects->count() == 1)
        lstProjects->item(0)->setSelected(true);
    pnlStatus->setTextVisible(false);
    pnlStatus->setValue(0);
    cmdImport->setEnabled(false);
    adjustSize();
    CentreOnScreen(this);
}

void frmImport::LoadFormTexts()
{
    setWindowTitle(TextByNumber(154));
    const std::pair<QLabel *, int> labels[] = {
        {Label2, 138},           {Label1, 168},          {lblFileCaption, 132},   {lblTotalCaption, 167},
        {lblTypeCaption, 161},   {lblLayoutCaption, 157}, {lblCrLfCaption, 131},  {lblProjectsCaption, 158},
        {lblProjectsHint, 159},  {Label13_1, 156},       {Label3, 137},           {Label15, 160},
        {lblRejected, 2257}};
    for (const auto &[label, number] : labels)
        label->setText(TextByNumber(number));
    // These three captions are each put together from two numbered texts. The first pair is joined
    // without a blank, the other two with one.
    lblCurrentCaption->setText(TextByNumber(165) + TextByNumber(166));
    lblLoadedCaption->setText(TextByNumber(164) + QLatin1Char(' ') + TextByNumber(163));
    lblVoidedCaption->setText(TextByNumber(100) + QLatin1Char(' ') + TextByNumber(162));
    chkProjects->setText(TextByNumber(155));
    chkOffLoad->setText(QStringLiteral("Use Incoming File's Off Load Status"));
    SSFrame1->setTitle(TextByNumber(1840));
    optComplete0->setText(TextByNumber(1841));
    optComplete1->setText(TextByNumber(1842));
    cmdSelect->setText(TextByNumber(1833));
    cmdImport->setText(TextByNumber(1832));
    cmdLog->setText(TextByNumber(1843));
    cmdClose->setText(TextByNumber(226));
    SetHelpCaption(cmdHelp);
}

void frmImport::message(const QString &text)
{
    MsgBox(text, MsgStyle::Critical, TextByNumber(1083));
}

void frmImport::ClearImportFields()
{
    for (QLabel *label : {lblTotal, lblType, lblCrLf, lblCurrent, lblLoaded, lblVoided})
        label->clear();
    txtFileName->clear();
    lstRejected->clear();
    pnlStatus->setFormat(QString());
    pnlStatus->setValue(0);
    pnlStatus->setTextVisible(false);
    // NoUpdate drops the current entry but leaves the selected projects as they are, so choosing
    // another file does not lose them.
    lstProjects->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
}

// The fields are cleared before the chooser opens. Cancelling it, or picking a file that is
// refused, therefore leaves an empty file name and not the earlier one.
void frmImport::cmdSelect_Click()
{
    ClearImportFields();
    const QString chosen = importFileChooser().chooseFile(this, QDir(AppPath).filePath(QStringLiteral("IMPORTS")),
                                                          TextByNumber(1100));
    if (chosen.isEmpty())
        return;
    const ImportFileCheck check = CheckImportFile(chosen);
    if (!check.ok()) {
        message(check.refusal);
        return;
    }
    // Reached only by a file that passed, so a refusal leaves the earlier m_file in place. The
    // empty file name then keeps cmdImport_Click from using it.
    m_file = check;
    lblCrLf->setText(TextByNumber(check.lineEndFlag == 2 ? 857 : 858));
    // The leading blank is for display only; cmdImport_Click trims the text before comparing it
    // with m_file.path.
    txtFileName->setText(QLatin1Char(' ') + check.path);
    lblTotal->setText(QLatin1Char(' ') + QString::number(check.recordCount));
    lblType->setText(QLatin1Char(' ') + check.recordType);
    lblLayoutVer->setText(check.version);
    cmdImport->setEnabled(true);
}

void frmImport::chkProjects_Click()
{
    lstProjects->clearSelection();
}

void frmImport::cmdImport_Click()
{
    // The button can still be enabled from an earlier choice after a cancelled or refused one.
    // Requiring the name shown to equal the checked path makes sure that the file imported is the
    // one on display.
    const QString path = txtFileName->text().trimmed();
    if (path.isEmpty() || path != m_file.path) {
        message(TextByNumber(1097));
        return;
    }
    ImportOptions options;
    options.file = m_file;
    bool anySelected = false;
    // The two lists run in parallel, one place for each project in the window. With projects 4, 7
    // and 9 listed and only 7 selected, listProjects is 4, 7, 9 and projectChoice is false, true,
    // false. The number comes from the item data, as the sorted position says nothing about it.
    for (int k = 0; k < lstProjects->count(); ++k) {
        options.listProjects << lstProjects->item(k)->data(ItemDataRole).toInt();
        options.projectChoice << lstProjects->item(k)->isSelected();
        anySelected = anySelected || lstProjects->item(k)->isSelected();
    }
    // There must be a source for the projects: either the file's own or at least one selected
    // here.
    if (!chkProjects->isChecked() && !anySelected) {
        message(TextByNumber(1098));
        return;
    }
    // 1 stands for the first button. The second gives 0, and so does having neither button
    // checked.
    options.completedValue = optComplete0->isChecked() ? 1 : 0;
    options.useFileProjects = chkProjects->isChecked();
    options.useOffloadStatus = chkOffLoad->isChecked();

    // Everything the user should see during the run is set before the import, because the call
    // below returns only when the import has ended.
    showOnMainStatus(TextByNumber(1078));
    pnlStatus->setTextVisible(true);
    pnlStatus->setFormat(QStringLiteral("%p%"));
    pnlStatus->setValue(0);
    lstRejected->clear();
    SetHourglassPointer();
    // Lives on the stack for the length of the call, which gets its address.
    WindowProgress progress(*this);
    const ImportResult result = ImportNAACCRRecords(options, &progress);
    SetDefaultPointer();
    // The notes are listed whether or not the import completed, so the reasons for rejected
    // records can also be read after a failure.
    lstRejected->addItems(result.notes);
    pnlStatus->setValue(0);
    // On success the emptied bar carries a closing text in place of the percentage. On failure the
    // loaded count is set to 0 over whatever the progress calls had left there, and the reason is
    // shown in a message.
    if (result.completed) {
        pnlStatus->setFormat(TextByNumber(1093));
    } else {
        pnlStatus->setFormat(QString());
        lblLoaded->setText(QStringLiteral("0"));
        message(result.failure);
    }
    pnlStatus->setTextVisible(result.completed);
    showOnMainStatus(TextByNumber(360));
    // Keeps a second click from importing the same file again; cmdSelect_Click enables the button
    // for the next file that passes.
    cmdImport->setEnabled(false);
}
