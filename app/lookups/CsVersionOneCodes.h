#pragma once
// CS Extension (item 2810) and CS Lymph Nodes (item 2830) hold the
// two-character codes of Collaborative Staging version 1, while the schema
// tables list the three-digit codes of version 2. A code picked for either
// field is turned back: xy0 becomes xy, 888 and 999 become 88 and 99. A code
// without a two-character form cannot be taken; the user is told why.

#include <QString>

// The version-1 form of a version-2 code, "" when there is none.
QString VersionOneCode(const QString &code);

// The code as the field of that item takes it, into `chosen`; false (after
// the message) when the field cannot hold it. The empty code always fits.
bool FitCodeToField(int itemNo, const QString &code, QString &chosen);
