#pragma once
// Before a report reads the abstracts: an open abstract with unsaved
// changes, or a new one, goes through the save prompt without its Discard
// choice. Saved: the program regards no abstract as open and the entry
// screen is hidden. Not saved: text 538 and the report does not run. An
// open abstract without changes stays open and visible.

bool ReportSaveGuard();
