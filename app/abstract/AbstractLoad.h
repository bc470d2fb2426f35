#pragma once
// Loading the open abstract: its rows into AbstractRecords, every column
// into the layout and the grid, the completion controls and the project
// flags.

// Reads CurrentAbsRefID and AbstractIsNew. A new abstract without a stored
// one only gets an empty selection. A stored one is fetched; when it cannot
// be (a database error, or no abstract has that id) text 1438 is shown and
// false returned with nothing changed. Failures after the fetch pass to
// the caller. The only write: a missing DateLastChgd is taken from
// DateCreated and stored at once.
bool LoadDBAbstract();

// Copies the current row of AbstractRecords into every layout value (a Null
// as the empty text), and into the grid cells of the fields on the grid
// when showOnGrid.
void FillLayoutFromRow(bool showOnGrid);
