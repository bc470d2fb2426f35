#pragma once
// The main window: the frame of the program, in which the data-entry window
// and the pick-list windows open. It carries the menu bar, the toolbar
// pnlAbsToolBar along the top and the status bar pnlMain along the bottom.
// Its load (Form_Load, MainWindowLoad.cpp) carries out the start-up; its
// close runs the exit sequence (ExitSequence.h); its commands are in
// MainCommands.cpp.

#include <QMainWindow>

#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QMdiArea;
class QProgressBar;
class QPushButton;
class QToolButton;
class MainWindowDisplay;

class frmTavrin : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmTavrin(QWidget *parent = nullptr);
    ~frmTavrin() override;

    // The load: phase 1 (databases, settings, upgrade offer, library checks;
    // an error there is raised to the caller, which ends the program) and
    // phase 2 (wiring, reference data, engine, login; an error there is
    // reported and ends the program). Throws ProgramEnd when a step ended
    // the program.
    void Form_Load();

    // The caption procedure: window caption, menu captions, tooltips and
    // the panels' fixed texts in the current language.
    void SetCaptions();
    // Lays the status-bar panels out for the window's width (not while
    // minimised) and puts today's date into pnlDate.
    void FixPanels();
    // Loads the pick-list windows that layout fields ask to preload.
    void PreloadLookupForms();

    // A menu item (or separator) by its name, nullptr when there is none.
    QAction *MenuItem(const QString &name) const;

    QMdiArea *mdiArea = nullptr;

    QWidget *pnlAbsToolBar = nullptr;
    QToolButton *cmdNewAbs = nullptr;
    QToolButton *cmdOpenAbs = nullptr;
    QPushButton *cmdClose = nullptr;
    QToolButton *cmdSaveAbs = nullptr;
    QToolButton *cmdAbsPrint = nullptr;
    QToolButton *cmdAbsCopy = nullptr;
    QToolButton *cmdEdits = nullptr;
    QToolButton *cmdRegQuery = nullptr;
    QToolButton *cmdDocQuery = nullptr;
    QToolButton *cmdImport = nullptr;
    QToolButton *cmdExport = nullptr;
    QToolButton *cmdAbsHelp = nullptr;

    QWidget *pnlMain = nullptr;
    QLabel *pnlStatus = nullptr;
    QProgressBar *pnlBar = nullptr;
    QLabel *pnlDate = nullptr;
    QLabel *pnlUserID = nullptr;
    QLabel *pnlLogo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void buildStatusBar();

    std::unique_ptr<MainWindowDisplay> m_display;
};

// The main window while it is loaded, else nullptr.
frmTavrin *MainWindow();
// Puts a text into the main window's status panel (nothing while it is not loaded).
void SetStatusText(const QString &text);
