#pragma once
// The main window's menu bar as data: every item in menu order with its
// name, caption text number, design caption and design state. The window
// builds its menus from this table and its caption procedure takes the
// captions from it, so the two cannot drift apart.

#include <QList>

class QMenuBar;

struct MainMenuEntry {
    enum Kind { Menu, Item, Separator };
    const char *name;   // objectName of the QMenu or QAction
    int text;           // caption text number; 0 keeps the design caption in both languages
    const char *design; // design caption
    Kind kind;
    bool hidden;
    bool disabled;
};

const QList<MainMenuEntry> &MainMenuEntries();

// Builds the menus of the table into the bar (design captions and states).
void BuildMainMenu(QMenuBar *bar);
// The caption procedure's part for the menus: every caption by its number.
void SetMainMenuCaptions(QMenuBar *bar);
