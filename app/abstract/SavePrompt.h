#pragma once
// The save prompt: the one way the open abstract is saved or abandoned.
// Every command that would replace, close, print or export it asks first.

#include <QString>

// Mode bits: 1 no window when the abstract is unchanged and passes the
// checks, 2 Discard disabled, 4 saved without a window when it passes.
// Mode 0 shows no window and acts on the answer flags as they stand.
// Results: 1 saved or nothing to save; 2 not saved (discarded, nothing that
// can be saved); 3 cancelled, or the save failed: the caller must stop.
enum SavePromptResult { SavedOrNothing = 1, NotSaved = 2, Cancelled = 3 };
int prepFrmSave(int mode);
