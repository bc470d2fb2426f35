#pragma once
// The free-text items of an abstract on the entry window's three text tabs
// (diagnosis, treatment, other), in list order, with the numbers of the
// texts that name them empty and filled ("*" in front).

#include <QVector>

struct TextItemEntry {
    int tab;         // 0 Dx, 1 Rx, 2 Misc
    int item;        // NAACCR item number
    int emptyText;   // its list entry while it holds nothing
    int filledText;  // with at least one character
};

const QVector<TextItemEntry> &TextItemEntries();
// The caption texts of each tab, empty and filled.
int TextTabCaption(int tab, bool filled);
