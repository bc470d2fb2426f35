#pragma once
// The pictures of the main window's toolbar buttons, drawn by the program
// so that no image files need shipping: a page for New, a folder for Open,
// a disk for Save, a printer, two pages for Copy, a checked page for the
// edits, a magnifier for the registry query, a red cross for the doctor
// query, arrows into and out of a tray for import and export, a question
// mark for help.

#include <QIcon>
#include <QString>

// The picture of the toolbar button of that name; an empty icon for others.
QIcon ToolbarIcon(const QString &buttonName);
