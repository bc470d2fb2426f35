#pragma once
// How a database keeps its journal. WAL lets readers and a writer work at
// once, but its index lives in shared memory, which only programs on one
// host share: desktops that open one data folder over a network file system
// would corrupt it. A database on a network volume therefore keeps a
// rollback journal (SQLite's file locks work over the network file system);
// any other keeps WAL. Both wait for another program's lock the same way
// (the connection's busy timeout).

#include <QString>
#include <functional>

namespace db {

enum class JournalMode { Wal, Rollback };

// The journal of the database file `path` (existing or about to be made).
JournalMode journalModeFor(const QString &path);
// The pragma value of a mode: "WAL" or "DELETE".
QString journalModeName(JournalMode mode);

// The seam: whether a file lies on a network volume. By default the mount
// table tells (Volumes::onNetworkVolume); tests give their own answer. An
// empty function puts the default back.
using NetworkVolumeProbe = std::function<bool(const QString &path)>;
void setNetworkVolumeProbe(NetworkVolumeProbe probe);

} // namespace db
