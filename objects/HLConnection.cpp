/*
 * Holds three connection handles that are filled on first use, and passes the remaining properties
 * through to the shared settings, so a value set through one manager is seen by the others.
 * Transactions and Disconnect act on Registry alone.
 */
#include "HLConnection.h"

#include "HLError.h"
#include "modGlobals.h"

namespace hl {

namespace {
// Stores the new connection in the member passed in, so later calls get that same one and not
// another fresh one.
db::Connection &existing(db::Connection &ref)
{
    if (ref.isNull())
        ref = db::Connection::create();
    return ref;
}
} // namespace

db::Connection HLConnection::Connect(const QString &strConnectionString, int, int, int)
{
    return trapAs(1000, QStringLiteral("HLObjects.HLConnecion.Connect"), [&] {
        db::Connection c = db::Connection::create();
        c.setConnectionString(strConnectionString);
        c.Open();
        return c;
    });
}

void HLConnection::Disconnect()
{
    db::Connection &r = existing(m_registry);
    if (r.State() == 1) {
        r.Close();
        // Dropping the handle makes the next Registry call start with a new connection that has no
        // connection string.
        m_registry = db::Connection();
    }
}

// Work done through Control or Catval is not part of this transaction unless the same connection
// was set there.
void HLConnection::BeginTrans()
{
    existing(m_registry).BeginTrans();
}

void HLConnection::CommitTrans()
{
    existing(m_registry).CommitTrans();
}

void HLConnection::RollBackTrans()
{
    existing(m_registry).RollbackTrans();
}

QString HLConnection::ApplicationName() const
{
    return settings().ApplicationName;
}

void HLConnection::setApplicationName(const QString &name)
{
    settings().ApplicationName = name;
}

db::Connection HLConnection::Control()
{
    return existing(m_control);
}

void HLConnection::setControl(const db::Connection &c)
{
    m_control = c;
}

db::Connection HLConnection::Registry()
{
    return existing(m_registry);
}

// Does not close the connection it replaces. Between BeginTrans and CommitTrans it would send the
// commit to the new connection.
void HLConnection::setRegistry(const db::Connection &c)
{
    m_registry = c;
}

db::Connection HLConnection::Catval()
{
    return existing(m_catval);
}

void HLConnection::setCatval(const db::Connection &c)
{
    m_catval = c;
}

QString HLConnection::User() const
{
    return settings().User;
}

void HLConnection::setUser(const QString &user)
{
    settings().User = user;
}

void HLConnection::setPreserveRecordsets(bool preserve)
{
    settings().PreserveRecordsets = preserve;
}

void HLConnection::DataAccessType(const QString &strType)
{
    settings().DataAccessType = strType;
}

QVariant HLConnection::SetLocale(qint64 iLocale)
{
    // Tested before the cast, which would otherwise turn 65537 into 1 unnoticed.
    if (iLocale < -32768 || iLocale > 32767)
        throw HLError::platform(PlatformError::Overflow,
                                QStringLiteral("Overflow: the locale %1 is not a 16-bit value").arg(iLocale));
    settings().Locale = qint16(iLocale);
    return QVariant();
}

qint32 HLConnection::Locale() const
{
    return settings().Locale;
}

} // namespace hl
