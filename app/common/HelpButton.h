#pragma once
// Every window's help button reads the same: text 42 ("&Help", "A&yuda"),
// its Alt key included, never a bare "?".

class QPushButton;

void SetHelpCaption(QPushButton *button);
