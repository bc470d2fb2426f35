/*
 * Builds the preferences page and ties its controls to the program's settings. ShowSettings and
 * ShowFolders bring the settings to the screen, while clicks write straight into the settings and
 * emit changed(). The constructor fills in the folders but selects none of the choices, so
 * ShowSettings has to be called for that. Each of the two folder boxes has a drive list and a
 * folder tree that stay hidden until Browse shows them, and eventFilter hides them again when the
 * tree loses the focus. Choosing a drive goes through the same Dir1_Change or Dir2_Change as
 * clicking a folder.
 */
#include "PreferencesTab.h"

#include "DriveTypes.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Makes a child widget that its parent owns. The text is used for radio and push buttons only; the
// test is made at compile time because QComboBox and QTreeView have no setText.
template <class W>
W *named(QWidget *parent, const QString &name, const QString &text = QString())
{
    W *w = new W(parent);
    w->setObjectName(name);
    if constexpr (std::is_same_v<W, QRadioButton> || std::is_same_v<W, QPushButton>)
        w->setText(text);
    return w;
}

// Radio buttons exclude one another among the children of one parent. Moving each set into its own
// box keeps a choice in one frame from clearing the choice in another.
QGroupBox *frame(QWidget *parent, const char *name, int caption, QList<QRadioButton *> choices)
{
    auto *box = new QGroupBox(TextByNumber(caption), parent);
    box->setObjectName(QLatin1String(name));
    auto *row = new QHBoxLayout(box);
    for (QRadioButton *choice : choices) {
        choice->setParent(box);
        row->addWidget(choice);
    }
    row->addStretch();
    return box;
}

// Selects one choice of an exclusive group, or none.
void selectOnly(QRadioButton *const *choices, int count, int index)
{
    // Qt does not let the checked button of an exclusive group be unchecked, so the rule is lifted
    // while the states are set. An index outside the range, such as -1, leaves all of them off.
    for (int i = 0; i < count; ++i)
        choices[i]->setAutoExclusive(false);
    for (int i = 0; i < count; ++i)
        choices[i]->setChecked(i == index);
    for (int i = 0; i < count; ++i)
        choices[i]->setAutoExclusive(true);
}

QString rootOf(const QString &folder)
{
    // A path that belongs to no mounted volume gives an invalid QStorageInfo, and "/" is used
    // instead.
    const QStorageInfo volume(folder);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

// Shows the drive of `folder` in the drive list, adding it when the list of
// mounted volumes left it out.
void selectDrive(QComboBox *drives, const QString &folder)
{
    const QString root = rootOf(folder);
    int at = drives->findData(root);
    if (at < 0) {
        drives->addItem(QDir::toNativeSeparators(root), root);
        at = drives->count() - 1;
    }
    // Setting the index from code does not emit activated, so the drive handlers can call this
    // without starting themselves again.
    drives->setCurrentIndex(at);
}

bool readableFolder(const QString &folder)
{
    const QDir dir(folder);
    // The empty test is needed because QDir takes an empty path as the current directory, which
    // would normally pass the other two.
    return !folder.isEmpty() && dir.exists() && dir.isReadable();
}

} // namespace

PreferencesTab::PreferencesTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabPreferences"));
    optAbstractorAutoYes = named<QRadioButton>(this, QStringLiteral("optAbstractorAutoYes"), TextByNumber(232));
    optAbstractorAutoNo = named<QRadioButton>(this, QStringLiteral("optAbstractorAutoNo"), TextByNumber(233));
    optVendorAutoYes = named<QRadioButton>(this, QStringLiteral("optVendorAutoYes"), TextByNumber(232));
    optVendorAutoNo = named<QRadioButton>(this, QStringLiteral("optVendorAutoNo"), TextByNumber(233));
    // Position i in the age group stands for the setting i + 1, while position i in the export
    // group stands for i itself.
    const int ageCaptions[3] = {240, 239, 238};
    const int exportCaptions[3] = {232, 233, 236};
    for (int i = 0; i < 3; ++i) {
        optAgeDx[i] = named<QRadioButton>(this, QStringLiteral("optAgeDx(%1)").arg(i), TextByNumber(ageCaptions[i]));
        optProtectExport[i] =
            named<QRadioButton>(this, QStringLiteral("optProtectExport(%1)").arg(i), TextByNumber(exportCaptions[i]));
    }
    // Index 0 gets caption 232, the same as the Yes buttons above, so in both pairs index 0 means
    // true.
    for (int i = 0; i < 2; ++i) {
        optDtCaseCompleted[i] =
            named<QRadioButton>(this, QStringLiteral("optDtCaseCompleted(%1)").arg(i), TextByNumber(232 + i));
        optEditFollowsDisplay[i] =
            named<QRadioButton>(this, QStringLiteral("optEditFollowsDisplay(%1)").arg(i), TextByNumber(232 + i));
    }
    fraAbstractor = frame(this, "fraAbstractor", 241, {optAbstractorAutoYes, optAbstractorAutoNo});
    fraVendor = frame(this, "fraVendor", 231, {optVendorAutoYes, optVendorAutoNo});
    fraAgeDx = frame(this, "fraAgeDx", 237, {optAgeDx[0], optAgeDx[1], optAgeDx[2]});
    fraProtectExport =
        frame(this, "fraProtectExport", 235, {optProtectExport[0], optProtectExport[1], optProtectExport[2]});
    fraDtCaseCompleted = frame(this, "fraDtCaseCompleted", 1858, {optDtCaseCompleted[0], optDtCaseCompleted[1]});
    fraSelectFolder = frame(this, "fraSelectFolder", 234, {optEditFollowsDisplay[0], optEditFollowsDisplay[1]});

    // Both trees share this one model, so an index taken from it fits either of them. The filter
    // leaves out files and lets hidden folders show.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setRootPath(QString());
    const QStringList roots = MountedDriveRoots();
    // The widget pointers come in by reference, so one lambda builds both boxes and fills the
    // members that the rest of the class uses.
    auto folderBox = [&](const char *name, int caption, QLineEdit *&text, QPushButton *&browse, const char *browseName,
                         QComboBox *&drives, const char *drivesName, QTreeView *&folders, const char *foldersName) {
        auto *box = new QGroupBox(TextByNumber(caption), this);
        box->setObjectName(QLatin1String(name));
        text = named<QLineEdit>(box, QLatin1String(name == QLatin1String("fraDefDB") ? "txtDefDB" : "txtDefBK"));
        browse = named<QPushButton>(box, QLatin1String(browseName), TextByNumber(229));
        drives = named<QComboBox>(box, QLatin1String(drivesName));
        for (const QString &root : roots)
            drives->addItem(QDir::toNativeSeparators(root), root);
        folders = named<QTreeView>(box, QLatin1String(foldersName));
        folders->setModel(m_folders);
        // Only the name column stays visible in the tree.
        for (int column = 1; column < m_folders->columnCount(); ++column)
            folders->hideColumn(column);
        folders->setHeaderHidden(true);
        folders->setFixedHeight(Twips(1500));
        // This is what brings the tree's loss of focus to eventFilter.
        folders->installEventFilter(this);
        // The lists keep their room while hidden, so that Browse does not resize the window.
        for (QWidget *list : std::initializer_list<QWidget *>{drives, folders}) {
            QSizePolicy policy = list->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            list->setSizePolicy(policy);
            list->hide();
        }
        auto *grid = new QGridLayout(box);
        grid->addWidget(text, 0, 0);
        grid->addWidget(browse, 0, 1);
        grid->addWidget(drives, 1, 0, 1, 2);
        grid->addWidget(folders, 2, 0, 1, 2);
        return box;
    };
    fraDefDB = folderBox("fraDefDB", 258, txtDefDB, cbBrws, "cbBrws", Drive1, "Drive1", Dir1, "Dir1");
    fraDefBK = folderBox("fraDefBK", 260, txtDefBK, cbBrowse, "cbBrowse", Drive2, "Drive2", Dir2, "Dir2");

    auto *grid = new QGridLayout(this);
    grid->addWidget(fraAbstractor, 0, 0);
    grid->addWidget(fraVendor, 0, 1);
    grid->addWidget(fraAgeDx, 1, 0, 1, 2);
    grid->addWidget(fraProtectExport, 2, 0, 1, 2);
    grid->addWidget(fraDtCaseCompleted, 3, 0);
    grid->addWidget(fraSelectFolder, 3, 1);
    grid->addWidget(fraDefDB, 4, 0);
    grid->addWidget(fraDefBK, 4, 1);
    // The empty last row takes the spare height, so the frames stay together at the top.
    grid->setRowStretch(5, 1);

    // The database folder's lists start at its folder, the backup's at the program's current drive.
    selectDrive(Drive1, DefaultDbFolder);
    if (readableFolder(DefaultDbFolder))
        Dir1->setCurrentIndex(m_folders->index(DefaultDbFolder));
    selectDrive(Drive2, QDir::currentPath());
    // Where the backup lists open, kept apart from DefaultBackupFolder, which the text box shows.
    // The two become the same once Dir2_Change accepts a folder.
    m_backupFolder = QDir::currentPath();
    Dir2->setCurrentIndex(m_folders->index(m_backupFolder));
    ShowFolders();
    connectChoices();
}

// The buttons are connected by clicked, which setChecked does not emit, so showing the settings
// never writes them back or marks the page as changed.
void PreferencesTab::connectChoices()
{
    const auto mark = [this] { emit changed(); };
    // The setting is captured by reference: the slot writes the preference variable itself, which
    // must therefore outlive the button.
    const auto yesNo = [this, mark](QRadioButton *button, bool &setting, bool value) {
        connect(button, &QRadioButton::clicked, this, [&setting, value, mark] {
            if (setting == value)
                return;
            setting = value;
            mark();
        });
    };
    yesNo(optAbstractorAutoYes, AutoFillAbstractorPref, true);
    yesNo(optAbstractorAutoNo, AutoFillAbstractorPref, false);
    yesNo(optVendorAutoYes, AutoFillVendorPref, true);
    yesNo(optVendorAutoNo, AutoFillVendorPref, false);
    for (int i = 0; i < 2; ++i)
        yesNo(optDtCaseCompleted[i], ChangeDtCaseCompletedPref, i == 0);
    for (int i = 0; i < 3; ++i) {
        connect(optAgeDx[i], &QRadioButton::clicked, this, [i, mark] {
            // Clicking the choice that is already in force changes nothing, so nothing is marked.
            if (AutoFillAgePref == i + 1)
                return;
            AutoFillAgePref = i + 1;
            mark();
        });
        connect(optProtectExport[i], &QRadioButton::clicked, this, [i, mark] {
            if (ExportAllPref == i)
                return;
            ExportAllPref = i;
            mark();
        });
    }
    // The folder question is marked even when the same choice is clicked again.
    for (int i = 0; i < 2; ++i)
        connect(optEditFollowsDisplay[i], &QRadioButton::clicked, this, [i, mark] {
            SelectFolderPref = i == 0;
            mark();
        });

    // textEdited comes from the user's typing and not from setText, so a folder picked in the tree
    // is not reported a second time. Typing only marks the change here; the folder settings keep
    // their values.
    connect(txtDefDB, &QLineEdit::textEdited, this, mark);
    connect(txtDefBK, &QLineEdit::textEdited, this, mark);
    connect(cbBrws, &QPushButton::clicked, this, [this] { showFolderLists(Drive1, Dir1, DefaultDbFolder); });
    connect(cbBrowse, &QPushButton::clicked, this, [this] { showFolderLists(Drive2, Dir2, m_backupFolder); });
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex &at) { Dir1_Change(m_folders->filePath(at)); });
    connect(Dir2, &QTreeView::clicked, this, [this](const QModelIndex &at) { Dir2_Change(m_folders->filePath(at)); });
    // activated also comes when the user picks the drive already shown, which leads back to that
    // drive's root.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Drive2, &QComboBox::activated, this, [this] { Drive2_Change(); });
}

// The first two pairs need only setChecked(true), since one button of a pair is always to be on
// and the group clears the other.
void PreferencesTab::ShowSettings()
{
    (AutoFillAbstractorPref ? optAbstractorAutoYes : optAbstractorAutoNo)->setChecked(true);
    (AutoFillVendorPref ? optVendorAutoYes : optVendorAutoNo)->setChecked(true);
    // Any value other than 0 or 1 shows the third choice.
    selectOnly(optProtectExport, 3, ExportAllPref == 0 ? 0 : ExportAllPref == 1 ? 1 : 2);
    selectOnly(optDtCaseCompleted, 2, ChangeDtCaseCompletedPref ? 0 : 1);
    selectOnly(optEditFollowsDisplay, 2, SelectFolderPref ? 0 : 1);
    // An age setting outside 1 to 3 has no choice: none is shown selected.
    selectOnly(optAgeDx, 3, AutoFillAgePref - 1);
}

void PreferencesTab::ShowFolders()
{
    // Native separators are for display only; the settings keep the form with forward slashes that
    // QDir uses.
    txtDefDB->setText(QDir::toNativeSeparators(DefaultDbFolder));
    txtDefBK->setText(QDir::toNativeSeparators(DefaultBackupFolder));
}

void PreferencesTab::showFolderLists(QComboBox *drives, QTreeView *folders, const QString &folder)
{
    drives->show();
    folders->show();
    // A folder that cannot be read leaves the tree's earlier selection as it was.
    if (readableFolder(folder)) {
        folders->setCurrentIndex(m_folders->index(folder));
        folders->scrollTo(folders->currentIndex());
    }
    // Must come after the lists are shown, because a hidden widget cannot take the focus. Without
    // the focus the tree could not lose it, and eventFilter would have no event to hide the lists
    // on.
    folders->setFocus(Qt::OtherFocusReason);
}

bool PreferencesTab::eventFilter(QObject *watched, QEvent *event)
{
    // A folder list that loses the focus hides with its drive list, unless
    // the focus went to that drive list or a popup or message took it.
    if (event->type() == QEvent::FocusOut && (watched == Dir1 || watched == Dir2)) {
        QTreeView *folders = static_cast<QTreeView *>(watched);
        QComboBox *drives = folders == Dir1 ? Drive1 : Drive2;
        // Qt has already moved the focus when it sends FocusOut, so this is the widget that
        // received it, or null when none did.
        const QWidget *next = QApplication::focusWidget();
        if (next != drives && isActiveWindow()) {
            folders->hide();
            drives->hide();
        }
    }
    // The event is passed on and not swallowed, so the tree still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

// Returns false and changes nothing when the folder cannot be read, which Drive1_Change relies on
// to go back to the old drive. An accepted folder is stored absolute and tidied: "C:/Data/../Db"
// becomes "C:/Db".
bool PreferencesTab::Dir1_Change(const QString &folder)
{
    if (!readableFolder(folder))
        return false;
    DefaultDbFolder = QDir::cleanPath(QDir(folder).absolutePath());
    txtDefDB->setText(QDir::toNativeSeparators(DefaultDbFolder));
    Dir1->setCurrentIndex(m_folders->index(DefaultDbFolder));
    emit changed();
    return true;
}

bool PreferencesTab::Dir2_Change(const QString &folder)
{
    if (!readableFolder(folder))
        return false;
    // Both variables move together, so the next Browse opens at the folder chosen here.
    m_backupFolder = DefaultBackupFolder = QDir::cleanPath(QDir(folder).absolutePath());
    txtDefBK->setText(QDir::toNativeSeparators(DefaultBackupFolder));
    Dir2->setCurrentIndex(m_folders->index(DefaultBackupFolder));
    emit changed();
    return true;
}

void PreferencesTab::Drive1_Change()
{
    const QString root = Drive1->currentData().toString();
    const int type = drvtype(root).toInt();
    const bool allowed = type == DriveFixed || type == DriveNetwork || type == DriveCdRom;
    // The folder is tried only for an allowed drive type. A refused type and an unreadable root,
    // such as an empty CD drive, both end in the same message.
    if (allowed && Dir1_Change(root))
        return;
    MsgBox(QStringLiteral("Drive is not allowed."), MsgStyle::OKOnly, TextByNumber(894));
    // DefaultDbFolder was not changed by the failed attempt, so this puts the list back on the
    // drive in use.
    selectDrive(Drive1, DefaultDbFolder);
}

void PreferencesTab::Drive2_Change()
{
    // Sent before the drive is tried, so a refused drive marks the page too, and an accepted one
    // marks it twice, since Dir2_Change also emits.
    emit changed();
    const QString root = Drive2->currentData().toString();
    if (Dir2_Change(root))
        return;
    // No drive type is refused beforehand here; only a root that cannot be read fails. A fixed
    // drive that fails goes back to the earlier one without a message.
    if (drvtype(root).toInt() != DriveFixed)
        MsgBox(DriveDescription + TextByNumber(906), MsgStyle::OKOnly, TextByNumber(907));
    selectDrive(Drive2, m_backupFolder);
}
