/*
 * Builds the main window and keeps its panels laid out. The constructor stacks toolbar, MDI area
 * and status bar in one central widget, then adds menu, command wiring and the database display.
 * The two bars place their children by hand, without layouts, so FixPanels recomputes the
 * positions that depend on the width after a resize or window state change. Closing asks
 * MainWindowQueryUnload first and runs MainWindowUnload only if it agrees. Other code can reach
 * the window through MainWindow and SetStatusText.
 */
#include "frmTavrin.h"

#include "CommandStates.h"
#include "DateForms.h"
#include "ExitSequence.h"
#include "MainCommands.h"
#include "MainWindowDisplay.h"
#include "MainMenu.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "ToolbarIcons.h"
#include "WindowGeometry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Design sizes in twips.
constexpr int ToolbarHeight = 435;
constexpr int ButtonTop = 60;
constexpr int ButtonHeight = 315;
constexpr int HelpButtonWidth = 375;
constexpr int StatusBarHeight = 390;
constexpr int StatusLeft = 60;
constexpr int BarWidth = 2370;
constexpr int DateWidth = 945;
constexpr int UserIDWidth = 600;
constexpr int LogoWidth = 1530;
constexpr int PanelTop = 30;
constexpr int PanelHeight = StatusBarHeight - 2 * PanelTop;

const QColor MdiBackground(192, 192, 192);

// Pairs a button with the number of its tooltip text; a pointer to member lets the table name the
// button without an instance.
struct ToolbarTooltip {
    QToolButton *frmTavrin::*button;
    int text;
};

// The left edge of 0 is provisional: FixPanels puts each panel in its place.
QLabel *makePanel(QWidget *parent, const char *name, int width)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(TwipsRect(0, PanelTop, width, PanelHeight));
    return panel;
}

} // namespace

frmTavrin::frmTavrin(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmTavrin"));
    setWindowTitle(ProgramTitle());
    // A hidden window's resize event is held back until it is shown, so resizeEvent does not reach
    // FixPanels before the panels below exist.
    resize(1024, 720);
    CentreOnScreen(this);

    auto *frame = new QWidget(this);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    mdiArea = new QMdiArea(frame);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(MdiBackground);
    buildStatusBar();
    layout->addWidget(pnlAbsToolBar);
    layout->addWidget(mdiArea, 1);
    layout->addWidget(pnlMain);
    setCentralWidget(frame);

    BuildMainMenu(menuBar());
    ConnectMainCommands(this);
    LinkCommandStates(this);
    // The window owns the display and installs a plain pointer to it, which the destructor has to
    // take back.
    m_display = std::make_unique<MainWindowDisplay>(this);
    installDatabaseDisplay(m_display.get());
}

frmTavrin::~frmTavrin()
{
    // Withdraws the display only if it is still the installed one, so another installed since then
    // stays. The destructor body runs before m_display is freed, so the pointer is gone before the
    // object is.
    if (&databaseDisplay() == m_display.get())
        installDatabaseDisplay(nullptr);
}

void frmTavrin::buildToolbar()
{
    pnlAbsToolBar = new QWidget(this);
    pnlAbsToolBar->setObjectName(QStringLiteral("pnlAbsToolBar"));
    pnlAbsToolBar->setFixedHeight(Twips(ToolbarHeight));

    auto button = [this](const char *name, int left, int width) {
        auto *b = new QToolButton(pnlAbsToolBar);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(TwipsRect(left, ButtonTop, width, ButtonHeight));
        // Needs the object name set above: ToolbarIcon finds the picture by it, and a name missing
        // from its table gives a button without a picture.
        b->setIcon(ToolbarIcon(b->objectName()));
        b->setAutoRaise(false);
        return b;
    };
    cmdNewAbs = button("cmdNewAbs", 240, 315);
    cmdOpenAbs = button("cmdOpenAbs", 600, 375);
    cmdClose = new QPushButton(pnlAbsToolBar);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsRect(1020, ButtonTop, 1575, ButtonHeight));
    cmdSaveAbs = button("cmdSaveAbs", 2760, 375);
    cmdAbsPrint = button("cmdAbsPrint", 3240, 375);
    cmdAbsCopy = button("cmdAbsCopy", 3720, 375);
    cmdEdits = button("cmdEdits", 4200, 615);
    cmdRegQuery = button("cmdRegQuery", 4920, 675);
    cmdDocQuery = button("cmdDocQuery", 5640, 675);
    cmdImport = button("cmdImport", 6480, 435);
    cmdExport = button("cmdExport", 6960, 435);
    // Left at 0 here; FixPanels keeps it near the right edge.
    cmdAbsHelp = button("cmdAbsHelp", 0, HelpButtonWidth);
}

void frmTavrin::buildStatusBar()
{
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFixedHeight(Twips(StatusBarHeight));

    pnlStatus = makePanel(pnlMain, "pnlStatus", 0);
    // A child of pnlStatus, so its position is relative to that panel and not to the status bar.
    pnlBar = new QProgressBar(pnlStatus);
    pnlBar->setObjectName(QStringLiteral("pnlBar"));
    pnlBar->setGeometry(TwipsRect(0, 15, BarWidth, PanelHeight - 30));
    pnlBar->hide();
    pnlDate = makePanel(pnlMain, "pnlDate", DateWidth);
    pnlDate->setAlignment(Qt::AlignCenter);
    // Wide enough for a date in the font in use, which may be larger than the design's.
    const int dateText = pnlDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    pnlDate->resize(qMax(pnlDate->width(), dateText), pnlDate->height());
    pnlUserID = makePanel(pnlMain, "pnlUserID", UserIDWidth);
    pnlUserID->setAlignment(Qt::AlignCenter);
    pnlLogo = makePanel(pnlMain, "pnlLogo", LogoWidth);
    pnlLogo->setAlignment(Qt::AlignCenter);
    QFont bold = pnlLogo->font();
    bold.setBold(true);
    pnlLogo->setFont(bold);
    pnlLogo->hide(); // shown when the start-up is done
}

void frmTavrin::SetCaptions()
{
    const ToolbarTooltip tooltips[] = {
        {&frmTavrin::cmdAbsCopy, 512},  {&frmTavrin::cmdAbsHelp, 1777}, {&frmTavrin::cmdAbsPrint, 517},
        {&frmTavrin::cmdDocQuery, 84},  {&frmTavrin::cmdEdits, 1776},   {&frmTavrin::cmdExport, 1775},
        {&frmTavrin::cmdImport, 1774},  {&frmTavrin::cmdNewAbs, 1778},  {&frmTavrin::cmdOpenAbs, 145},
        {&frmTavrin::cmdRegQuery, 170}, {&frmTavrin::cmdSaveAbs, 530},
    };
    for (const ToolbarTooltip &t : tooltips)
        (this->*t.button)->setToolTip(TextByNumber(t.text));
    cmdClose->setText(TextByNumber(1773));
    SetMainMenuCaptions(menuBar());
    pnlLogo->setText(TextByNumber(4));
    pnlUserID->setText(TextByNumber(5));
}

// Gives pnlStatus the width the other panels leave over, less 450 twips for gaps, and lines the
// rest up after it. A window 1024 pixels wide is w = 15360; with the design widths 1530, 945 and
// 600 the status panel gets 15360 - 3525 = 11835, and date, user ID and logo start at 11965, 12955
// and 13595.
void frmTavrin::FixPanels()
{
    if (isMinimized())
        return;
    pnlDate->setText(FormatDisplayDate(QDate::currentDate()));

    // In twips, as the panels' design sizes are given.
    const int w = width() * 15;
    // Read back from the widgets, not taken from the constants, because buildStatusBar may have
    // widened pnlDate for its font.
    const int logoWidth = pnlLogo->width() * 15;
    const int dateWidth = pnlDate->width() * 15;
    const int userWidth = pnlUserID->width() * 15;
    const int barWidth = pnlBar->width() * 15;
    // In a window too narrow for the fixed panels the status width stops at 0 instead of going
    // negative.
    const int statusWidth = qMax(0, w - (logoWidth + dateWidth + userWidth + 450));
    const int dateLeft = statusWidth + 130;
    const int userLeft = dateWidth + statusWidth + 175;
    const int logoLeft = userWidth + dateWidth + statusWidth + 215;
    pnlStatus->setGeometry(TwipsRect(StatusLeft, PanelTop, statusWidth, PanelHeight));
    pnlDate->move(Twips(dateLeft), Twips(PanelTop));
    pnlUserID->move(Twips(userLeft), Twips(PanelTop));
    pnlLogo->move(Twips(logoLeft), Twips(PanelTop));
    pnlBar->move(Twips(qMax(0, statusWidth - barWidth - 50)), pnlBar->y());
    cmdAbsHelp->move(Twips(w - 600), cmdAbsHelp->y());
    // Shows the new layout at once, even during long work. Other pending events are handled here
    // too, so slots can run before FixPanels returns.
    QCoreApplication::processEvents();
}

// Searches the window's descendants by object name, so an action must be owned somewhere below the
// window to be found.
QAction *frmTavrin::MenuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

void frmTavrin::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FixPanels();
}

void frmTavrin::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FixPanels();
}

void frmTavrin::closeEvent(QCloseEvent *event)
{
    if (!MainWindowQueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    MainWindowUnload();
}

frmTavrin *MainWindow()
{
    // Finds the window by its type among the top-level widgets, so there is no separate pointer to
    // keep in step with its lifetime.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<frmTavrin *>(w))
            return main;
    return nullptr;
}

void SetStatusText(const QString &text)
{
    if (frmTavrin *w = MainWindow())
        w->pnlStatus->setText(text);
}
