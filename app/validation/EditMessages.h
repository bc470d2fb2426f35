#pragma once
// The message list of the last edit run (EditMessages): the engine's
// messages with the fields each involves and their values, and the
// program's own messages about critical fields left empty.

void ClearEditMessages();
// Appends the messages of the engine's last run; a message of the same
// edit with the same text as one already listed is dropped.
void CollectEditMessages();
// One message per project with empty critical fields (as the last
// FindMissingCriticalFields left them), or the no-project message; turns
// the completion option to Not complete when it adds any.
void AddCriticalMissingMessages(int projectCount);
// The first field on the grid whose columns hold the column; -1 when none.
int LayoutIndexByColumn(int column);
