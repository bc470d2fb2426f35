/*
 * Keeps the fixed text numbers for the free-text items and their tabs, joined by a tab number from
 * 0 to 2.
 */
#include "TextItemTable.h"

const QVector<TextItemEntry> &TextItemEntries()
{
    // Item 2520 shows text 455 while empty and 454 once filled.
    static const QVector<TextItemEntry> entries = {
        {0, 2520, 455, 454}, {0, 2530, 457, 456}, {0, 2540, 459, 458}, {0, 2550, 461, 460},
        {0, 2560, 463, 462}, {0, 2570, 465, 464}, {0, 2580, 467, 466}, {0, 2590, 469, 468},
        {0, 2600, 471, 470}, {1, 2610, 473, 472}, {1, 2620, 475, 474}, {1, 2630, 477, 476},
        {1, 2640, 479, 478}, {1, 2650, 481, 480}, {1, 2660, 483, 482}, {1, 2670, 485, 484},
        {2, 2680, 487, 486}, {2, 2690, 489, 488}, {2, 9999, 491, 490},
    };
    return entries;
}

int TextTabCaption(int tab, bool filled)
{
    static const int empty[3] = {448, 449, 74};
    static const int full[3] = {451, 452, 453};
    // The tab is not range-checked; callers must pass 0 to 2.
    return filled ? full[tab] : empty[tab];
}
