/*
 * Picks a database file's journal mode by asking the installed probe or, when none is set, the
 * volume check.
 */
#include "JournalMode.h"

#include "Volumes.h"

namespace db {

namespace {
NetworkVolumeProbe &probe()
{
    static NetworkVolumeProbe installed;
    return installed;
}
} // namespace

void setNetworkVolumeProbe(NetworkVolumeProbe p)
{
    probe() = std::move(p);
}

JournalMode journalModeFor(const QString &path)
{
    const bool network = probe() ? probe()(path) : Volumes::onNetworkVolume(path);
    return network ? JournalMode::Rollback : JournalMode::Wal;
}

QString journalModeName(JournalMode mode)
{
    // Connection::Open compares this with the mode SQLite reports back, so it must stay SQLite's
    // own word.
    return mode == JournalMode::Wal ? QStringLiteral("WAL") : QStringLiteral("DELETE");
}

} // namespace db
