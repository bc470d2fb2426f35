/*
 * Builds the main window's menus from one table and later replaces their captions with numbered
 * texts. BuildMainMenu must run first: it creates the menus and actions and gives each the object
 * name from its row. SetMainMenuCaptions then finds them again by those names, and
 * ConnectMainCommands uses the same names to attach the commands. A renamed row therefore has to
 * be renamed in the command table as well.
 */
#include "MainMenu.h"

#include "MlStringModule.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The separator rows share this number, but no caption is fetched for it, since
// SetMainMenuCaptions passes over separators.
constexpr int SeparatorText = 11;

using E = MainMenuEntry;
// The order of rows is the order on screen, and a Menu row takes in the rows after it up to the
// next Menu row. The first row must therefore be a Menu. The two flags at the end are hidden, then
// disabled: mnuPreferences with false, true is visible but greyed until the load finds the edits
// engine ready. An ampersand marks the letter that serves as the keyboard shortcut within the
// menu.
const QList<MainMenuEntry> entries = {
    {"mnuMainFile", 6, "&File", E::Menu, false, false},
    {"mnuNewAbstract", 7, "&New Abstract", E::Item, false, false},
    {"mnuOpenAbstract", 8, "&Open/Find Abstract ...", E::Item, false, false},
    {"mnuCopyAbstract", 9, "&Copy Abstract ...", E::Item, false, false},
    {"mnuClose", 10, "C&lose Abstract", E::Item, false, true},
    {"mnuDeleteOpenAbstract", 2141, "Dele&te Open Abstract ...", E::Item, false, false},
    {"mnuFileLine1", SeparatorText, "-", E::Separator, false, false},
    {"mnuSaveAbstract", 12, "&Save Abstract ...", E::Item, false, false},
    {"mnuExport", 14, "E&xport Abstracts ...", E::Item, false, false},
    {"mnuImport", 15, "Import A&bstracts in NAACCR Format ...", E::Item, false, false},
    {"mnuFileLine2", SeparatorText, "-", E::Separator, false, false},
    {"mnuPrintSetup", 16, "Printer Set&up ...", E::Item, false, false},
    {"mnuAbsPrint", 17, "&Print Current Abstract ", E::Item, false, false},
    {"mnuAbsPrintClose", 2142, "Pr&int Current Abstract and Close", E::Item, false, false},
    {"mnuAbsPrintRange", 18, "Print Range of &Abstracts ...", E::Item, false, false},
    {"mnuFileLine3", SeparatorText, "-", E::Separator, false, false},
    {"mnuRestore", 19, "&Restore ...", E::Item, false, false},
    {"mnuFileLine4", SeparatorText, "-", E::Separator, false, false},
    {"mnuMainExit", 20, "&Exit", E::Item, false, false},

    {"mnuMainEdit", 21, "Ad&ministration", E::Menu, false, false},
    {"mnuProjects", 22, "Pro&jects ...", E::Item, false, false},
    {"mnuCriticalFlds", 23, "Cri&tical Fields ...", E::Item, false, false},
    {"mnuOptionsLine1", SeparatorText, "-", E::Separator, false, false},
    {"mnuDisplayType", 24, "&Display Types ...", E::Item, false, false},
    {"mnuDisplayFields", 25, "Displa&y Fields ...", E::Item, false, false},
    {"mnuOptionsLine2", SeparatorText, "-", E::Separator, true, false},
    {"mnuPreferences", 28, "System Confi&guration ...", E::Item, false, true},
    {"mnuUserID", 26, "User &ID/Password ...", E::Item, false, false},
    {"mnuAdminPassword", 27, "Administrator's Pass&word ...", E::Item, false, false},
    {"mnuOptionsLine3", SeparatorText, "-", E::Separator, false, false},
    {"mnuDelAbstract", 0, "D&elete Abstract(s) ...", E::Item, false, false},

    {"mnuUtilites", 30, "&Utilities", E::Menu, false, false},
    {"mnuCompact", 0, "&Compact/Repair Databases", E::Item, true, false},
    {"mnuEditBatch", 31, "&Batch Completion Re-check (Unexported Abstracts) ...", E::Item, false, false},
    {"mnuRegQuery", 32, "&Registry Query System ...", E::Item, false, false},
    {"mnuDocQuery", 33, "&Doctor Query System ...", E::Item, false, false},
    {"mnuUtilitiesLine1", SeparatorText, "-", E::Separator, false, false},
    {"mnuRQSImport", 34, "&Import Data into RQS ...", E::Item, false, false},
    {"mnuDQSImport", 2364, "Import Data into D&QS ...", E::Item, false, false},
    {"mnuHospImport", 2365, "Import &Hospital Codes ...", E::Item, false, false},
    {"mnuUtilitiesLine2", SeparatorText, "-", E::Separator, false, false},
    {"mnuNotePad", 35, "&Notepad", E::Item, false, false},
    {"mnuUtilitiesLine3", SeparatorText, "-", E::Separator, false, false},
    {"mnuCriticalView", 2143, "&View Critical Fields Missing", E::Item, false, false},
    {"mnuEditsCurr", 2144, "Run &Edits on Current Abstract", E::Item, false, false},

    {"mnuMainReports", 36, "&Reports", E::Menu, false, false},
    {"mnuAccessionRegister", 37, "&Accession Register", E::Item, false, false},
    {"mnuPatientIndex", 38, "Patient &Index", E::Item, false, false},
    {"mnuSelectedCases", 39, "Selected &Cases ...", E::Item, false, false},
    {"mnuSummaryStatusReport", 40, "&Status Report (Count of Cases) Summary ...", E::Item, false, false},
    {"mnuMonthlyStatusReport", 41, "Com&pletion Status of Abstracts by Month ...", E::Item, false, false},

    {"mnuMainHelp", 42, "&Help", E::Menu, false, false},
    {"mnuHelpContents", 43, "&Contents ...", E::Item, false, false},
    {"mnuHelpSearch", 44, "&Search for help on ...", E::Item, false, false},
    {"mnuHelpLine0", SeparatorText, "-", E::Separator, false, false},
    {"mnuAbout", 45, "&About ...", E::Item, false, false},
    {"mnuHelpLine1", SeparatorText, "-", E::Separator, true, false},
    {"mnuHelpLine2", SeparatorText, "-", E::Separator, true, false},
    {"mnuStatusReport", 50, "&Status Report (Count of Cases)", E::Item, true, false},
    {"mnuHelpLine3", SeparatorText, "-", E::Separator, true, false},
    {"mnuCredits", 51, "&Credits ...", E::Item, true, false},
};

} // namespace

// Hands out the table itself, not a copy. It must not be called while other static objects are
// still being initialised, because the table may not have been filled by then.
const QList<MainMenuEntry> &MainMenuEntries()
{
    return entries;
}

void BuildMainMenu(QMenuBar *bar)
{
    // Holds the menu being filled. It stays null until the first Menu row, and an item before that
    // row would be added through a null pointer.
    QMenu *menu = nullptr;
    for (const MainMenuEntry &e : entries) {
        const QString name = QLatin1String(e.name);
        if (e.kind == MainMenuEntry::Menu) {
            menu = bar->addMenu(QLatin1String(e.design));
            menu->setObjectName(name);
            // The action that opens the menu gets a name of its own, such as mnuMainFileAction, so
            // that a search for an action called mnuMainFile does not find it.
            menu->menuAction()->setObjectName(name + QLatin1String("Action"));
            // Menu rows stop here, so the hidden and disabled flags have an effect only on items
            // and separators.
            continue;
        }
        // A separator ignores its design caption; the "-" in the table is not shown.
        QAction *action = e.kind == MainMenuEntry::Separator ? menu->addSeparator()
                                                              : menu->addAction(QLatin1String(e.design));
        action->setObjectName(name);
        // A hidden item is still created and named, so it can be found, connected and shown later.
        // mnuStatusReport, for example, is hidden but has a command.
        action->setVisible(!e.hidden);
        action->setEnabled(!e.disabled);
    }
}

void SetMainMenuCaptions(QMenuBar *bar)
{
    // Actions are searched for from the window downwards, menus from the bar. A bar that has not
    // been placed in a window returns itself here, and the search still reaches its items.
    QWidget *window = bar->window();
    for (const MainMenuEntry &e : entries) {
        // Number 0 means there is no numbered text: mnuDelAbstract and mnuCompact keep the design
        // caption whatever the language.
        if (e.text == 0 || e.kind == MainMenuEntry::Separator)
            continue;
        const QString name = QLatin1String(e.name);
        if (e.kind == MainMenuEntry::Menu) {
            // A name that is not found is skipped, so calling this before the menus are built
            // changes nothing.
            if (auto *menu = bar->findChild<QMenu *>(name))
                menu->setTitle(TextByNumber(e.text));
        } else if (auto *action = window->findChild<QAction *>(name)) {
            action->setText(TextByNumber(e.text));
        }
    }
}
