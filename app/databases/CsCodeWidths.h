#pragma once
// CS Extension (item 2810) and CS Lymph Nodes (item 2830) hold the
// two-character codes of Collaborative Staging version 1. Folders written
// when the layout gave them three characters hold version-2 codes there;
// the upgrade turns those back: xy0 becomes xy, 888 and 999 become 88 and
// 99. A three-character code without a two-character form is kept as it is
// (nothing stored is lost), for the edits to report.

#include <QString>

namespace db {
class Connection;
}

// Runs inside the upgrade's transaction on the rebuilt database; the column
// names and widths come from the master's layout rows (attached as
// masterSchema).
void NarrowCsCodes(db::Connection &work, const QString &masterSchema);
