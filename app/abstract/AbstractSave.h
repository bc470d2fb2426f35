#pragma once
// Saving the open abstract from the layout into its rows of the abstract
// tables: every field, the completion code and date, the dates of creation
// and change, the name key and the project columns, all in one transaction,
// together with the id counter for a new abstract.

// Returns true when the abstract is stored. Then the work file is gone, the
// abstract is marked saved and unmodified, and a new abstract has become
// the stored one under its reserved id (NewAbsRefID, after which the
// counter ABSBASEID is raised by one).
// Any failure stores nothing: text 1944 is shown (2791 when another
// program holds the database beyond the busy time-out), and the modified
// mark, the work file and the open-abstract state stay as they were. A
// stored abstract of which another program changed a column the save
// writes, after this one loaded or last saved it, is not written either:
// text 2790 names the fields. An existing abstract without a valid id
// (below 1) is refused with its message.
bool SaveAbsRtn();
