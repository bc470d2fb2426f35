#pragma once
// Re-derives the completion code of every abstract not yet exported (no
// DateOffLoaded) from the critical fields of its projects and the loaded
// edit set. Mode -1 is silent; any other mode ends with a summary.
void BatchCompletionCheck(int mode);
