#pragma once
// HLConnection: the connection manager of the data-object library. It holds
// the connections the library works on (Registry: the abstracts database,
// Control: the control database, Catval: the code values), runs
// transactions on Registry, carries the library-wide settings and offers the
// case, abstract and table locks (HLConnectionLocks.cpp).

#include "Connection.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace hl {

// ShareMode: the connection modes, kept for the caller's connection strings.
enum ShareMode : int { hlModeUnknown = 0, hlModeReadWrite = 3, hlModeShareExclusive = 12 };

class HLConnection
{
public:
    HLConnection() = default;

    // Opens and returns a new connection; the manager keeps no reference to
    // it. Error 1000 when it cannot be opened. The share mode and the two
    // time-outs are accepted for the callers' sake: SQLite files are opened
    // shared, with the database layer's own busy time-out.
    db::Connection Connect(const QString &strConnectionString, int iShareMode, int iConnectionTimeOut,
                           int iCommandTimeOut);
    // Closes and drops Registry when it is open.
    void Disconnect();

    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();

    QString ApplicationName() const;
    void setApplicationName(const QString &name);

    // Reading an empty reference stores and returns a new, unopened connection.
    db::Connection Control();
    void setControl(const db::Connection &c);
    db::Connection Registry();
    void setRegistry(const db::Connection &c);
    db::Connection Catval();
    void setCatval(const db::Connection &c);

    QString User() const;
    void setUser(const QString &user);

    // Advisory locks kept in the abstracts database (PATIENTS, ABSTRACTS,
    // LOCKMANAGER), taken for the library-wide User. Taking a lock is one
    // conditional update, so of two programs asking at once exactly one gets
    // it. What happened is told through the notifier, with the texts below.
    bool CaseLockStatus(const QString &CaseID);
    bool LockAbstract(qint32 AbsID);
    bool LockCase(const QString &CasID);
    // Only the presence of msg counts: a successful release is confirmed.
    bool UnLockAbstract(qint32 AbsID, const std::optional<QVariant> &msg = std::nullopt);
    bool UnlockCase(const QString &CasID, const std::optional<QVariant> &msg = std::nullopt,
                    const std::optional<QVariant> &Locktable = std::nullopt);
    // A list of three-character table codes (trimmed in place); all of them
    // are locked, or none.
    bool TablesLocked(QString &TablesToLock, const std::optional<QVariant> &CustomMsg = std::nullopt);
    bool TablesUnlocked(QString &TablesToUnlock);

    void setPreserveRecordsets(bool preserve);
    void DataAccessType(const QString &strType);

    // Placeholders of the interface: they keep nothing.
    void *Edits() const { return nullptr; }
    void setEdits(void *) {}
    void *Inprocess() const { return nullptr; }
    void setInprocess(void *) {}
    void *Track() const { return nullptr; }
    void setTrack(void *) {}

    // Stores the locale (hlLocale) for the whole library; a value outside
    // the 16-bit range raises the overflow error and changes nothing.
    QVariant SetLocale(qint64 iLocale);
    qint32 Locale() const;

private:
    db::Connection m_registry;
    db::Connection m_control;
    db::Connection m_catval;
};

} // namespace hl
