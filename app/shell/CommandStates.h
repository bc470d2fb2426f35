#pragma once
// A command reached from the menu and from the toolbar is one command: its
// menu item and its button are enabled and disabled together, whichever of
// the two the code changes.

class frmTavrin;

// Links every menu item of the main window to the toolbar button of the
// same command; the button takes the item's state at once.
void LinkCommandStates(frmTavrin *window);
