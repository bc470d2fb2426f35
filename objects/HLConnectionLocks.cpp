// Case, abstract and table locks of HLConnection: advisory marks in the
// abstracts database that the programs of the family check before they work
// on a case (PATIENTS.CASELOCKEDBY), an abstract (ABSTRACTS.ABSTRACTLOCKEDBY)
// or a group of tables (LOCKMANAGER). Each test-and-set is one conditional
// UPDATE, so two programs that ask at the same moment cannot both win.

#include "HLConnection.h"

#include "BusyDatabase.h"
#include "HLError.h"
#include "Notifier.h"
#include "Recordset.h"
#include "modGlobals.h"

#include <QDateTime>

namespace hl {

namespace {

const QString lockCaseTitle = QStringLiteral("Lock Case");
// Shown by TablesLocked and TablesUnlocked alike when the list of codes is empty or cannot be cut
// into threes.
const QString parametersText = QStringLiteral("Unable to understand procedure parameters.  Contact your administrator.");

// When a lock was taken: the date, "-", the time of day (ISO forms).
QString lockTimeText()
{
    // One reading of the local clock feeds both halves, so the date and the time cannot fall on
    // different sides of midnight. The result has the shape yyyy-MM-dd-HH:mm:ss.
    const QDateTime now = QDateTime::currentDateTime();
    return now.date().toString(Qt::ISODate) + QLatin1Char('-') + now.time().toString(QStringLiteral("HH:mm:ss"));
}

// Turns the text id into the number bound to PATIENTID. Blanks around it are dropped, so " 42 "
// gives 42, while an empty text or "42A" raises TypeMismatch; the callers run this inside trapAs.
qint64 caseNumber(const QString &caseId)
{
    bool ok = false;
    const qint64 n = caseId.trimmed().toLongLong(&ok);
    if (!ok)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: the case id \"%1\" is not a whole number").arg(caseId));
    return n;
}

// NULL is free in either case; an empty text counts as free only when the caller asks for it.
bool isFree(const QVariant &holder, bool emptyIsFree)
{
    return holder.isNull() || (emptyIsFree && holder.toString().isEmpty());
}

// "Case is locked by NAME." or "... by an unknown user."
QString holderText(db::Connection &registry, const QString &what, const QVariant &holder)
{
    // A NULL holder skips the lookup. It can arrive here when a lock is released between a refused
    // UPDATE and the read of the holder, and it then ends in the unknown-user text, as does an id
    // with no name in USERS.
    const QVariant name = holder.isNull() ? QVariant()
                                          : registry.scalar(QStringLiteral("SELECT NAME FROM USERS WHERE USERID = ?"), {holder});
    if (name.isNull())
        return what + QStringLiteral(" is locked by an unknown user.");
    return what + QStringLiteral(" is locked by ") + name.toString() + QLatin1Char('.');
}

// The current holder of a case or abstract row, or no value when there is no row.
std::optional<QVariant> holderOf(db::Connection &registry, const QString &sql, const QVariant &key)
{
    db::Recordset rs;
    rs.OpenWith(sql, {key}, registry, db::adOpenStatic);
    // Two kinds of nothing are kept apart: an empty optional means no such row, while a row whose
    // column is NULL gives an optional that holds a null QVariant. Callers test the optional
    // before they dereference it.
    if (rs.EOF_())
        return std::nullopt;
    return rs.Fields(0).Value();
}

// Three-character codes of a trimmed list, or none when the list is empty
// or its length is no multiple of 3.
std::optional<QStringList> tableCodes(QString &list)
{
    // The list comes by reference, so this trims the string of whoever called TablesLocked or
    // TablesUnlocked.
    list = list.trimmed();
    if (list.isEmpty() || list.size() % 3 != 0)
        return std::nullopt;
    QStringList codes;
    // A list "AAABBB" gives "AAA" and "BBB". The codes are not trimmed singly, so a blank inside
    // the list counts as a character of its code.
    for (int k = 0; k < list.size(); k += 3)
        codes << list.mid(k, 3);
    return codes;
}

// Opens the lock manager for a change: one write transaction, tried a
// second time at once when the database is held by another program. When
// it cannot be had, the lock manager message is shown and false returned.
bool openLockManager(db::Connection registry, std::optional<db::Transaction> &transaction)
{
    for (int attempt = 1;; ++attempt) {
        try {
            transaction.emplace(registry);
            // Reading the table inside the try lets the catch below meet a failure to reach
            // LOCKMANAGER. On true the transaction stays open in the caller's optional, and the
            // caller has to commit it.
            registry.scalar(QStringLiteral("SELECT count(*) FROM LOCKMANAGER"));
            return true;
        } catch (const db::DbError &e) {
            // Ends the failed transaction before the second try and before the message box, so
            // nothing is held while the user reads.
            transaction.reset();
            // Only a busy database on the first attempt earns a retry, with no wait in between.
            // Another kind of database error, or a second busy one, goes to the message.
            if (attempt == 1 && isBusy(e))
                continue;
            notify(QStringLiteral("Error(") + QString::number(e.number()) + QStringLiteral("), ") + e.description()
                       + QStringLiteral("\r\nLock Manager is currently inaccessable."),
                   QStringLiteral("Lock Test"), NotifyIcon::Information);
            return false;
        }
    }
}

} // namespace

// True only when somebody holds the case. False covers both a free case and an unknown id, the
// latter after a message. Nothing is reserved here: another program can take the case right after
// the read, so the result of LockCase decides.
bool HLConnection::CaseLockStatus(const QString &CaseID)
{
    const QString source = QStringLiteral("HLObjects");
    std::optional<QVariant> holder;
    db::Connection registry = Registry();
    trapAs(1001, source, [&] {
        holder = holderOf(registry, QStringLiteral("SELECT CASELOCKEDBY FROM PATIENTS WHERE PATIENTID = ?"), caseNumber(CaseID));
    });
    if (!holder) {
        notify(QStringLiteral("Unable to find Case ID ") + CaseID + QLatin1Char('.'), QString(), NotifyIcon::None);
        return false;
    }
    if (isFree(*holder, true))
        return false;
    // The name lookup is a second query and so gets its own trapAs under the same number; the box
    // opens after it, outside the trap.
    const QString text = trapAs(1001, source, [&] { return holderText(registry, QStringLiteral("Case"), *holder); });
    notify(text, lockCaseTitle, NotifyIcon::Stop);
    return true;
}

// The row count is the verdict: 1 means the row was there with CASELOCKEDBY NULL and now carries
// this user. Otherwise the case is held or missing, and the second query tells which. The user is
// not compared, so a second call by the same user is refused too.
bool HLConnection::LockCase(const QString &CasID)
{
    const QString source = QStringLiteral("HLObjects.HLConnection.LockCase");
    db::Connection registry = Registry();
    std::optional<QVariant> holder;
    const bool taken = trapAs(1003, source, [&] {
        const qint64 id = caseNumber(CasID);
        if (registry.Execute(QStringLiteral("UPDATE PATIENTS SET CASELOCKEDBY = ?, CaseLockedTime = ? "
                                            "WHERE PATIENTID = ? AND CASELOCKEDBY IS NULL"),
                             {settings().User, lockTimeText(), id})
            == 1)
            return true;
        holder = holderOf(registry, QStringLiteral("SELECT CASELOCKEDBY FROM PATIENTS WHERE PATIENTID = ?"), id);
        return false;
    });
    if (taken)
        return true;
    if (!holder) {
        notify(QStringLiteral("Unable to find Case ID ") + CasID + QLatin1Char('.'), QString(), NotifyIcon::None);
        return false;
    }
    const QString text = trapAs(1003, source, [&] { return holderText(registry, QStringLiteral("Case"), *holder); });
    notify(text, lockCaseTitle, NotifyIcon::Stop);
    return false;
}

// The WHERE names only the case, so the mark is cleared whoever set it, and a case that was not
// locked gives true as well. Only the presence of msg matters; its value is not read.
bool HLConnection::UnlockCase(const QString &CasID, const std::optional<QVariant> &msg, const std::optional<QVariant> &)
{
    db::Connection registry = Registry();
    const int changed = trapAs(1005, QStringLiteral("HLObjects.HLConnection.UnlockCase"), [&] {
        return registry.Execute(QStringLiteral("UPDATE PATIENTS SET CASELOCKEDBY = NULL, CaseLockedTime = '' WHERE PATIENTID = ?"),
                                {caseNumber(CasID)});
    });
    // No such case: false without a message, unlike UnLockAbstract, which shows one.
    if (changed == 0)
        return false;
    if (msg)
        notify(QStringLiteral("Case ID ") + CasID + QStringLiteral(" is successfully unlocked."), QString(), NotifyIcon::None);
    return true;
}

// Works as LockCase does, but an empty ABSTRACTLOCKEDBY is free here as well as NULL. Both tests
// sit in the UPDATE itself, so checking and marking remain one statement.
bool HLConnection::LockAbstract(qint32 AbsID)
{
    const QString source = QStringLiteral("HLObjects.HLConnection.LockAbstract");
    db::Connection registry = Registry();
    std::optional<QVariant> holder;
    const bool taken = trapAs(1002, source, [&] {
        if (registry.Execute(QStringLiteral("UPDATE ABSTRACTS SET ABSTRACTLOCKEDBY = ?, ABSTRACTLOCKEDT = ? WHERE ABSREFID = ? "
                                            "AND (ABSTRACTLOCKEDBY IS NULL OR ABSTRACTLOCKEDBY = '')"),
                             {settings().User, lockTimeText(), AbsID})
            == 1)
            return true;
        // Read only after a refusal, to word the message; it has no part in deciding who gets the
        // lock.
        holder = holderOf(registry, QStringLiteral("SELECT ABSTRACTLOCKEDBY FROM ABSTRACTS WHERE ABSREFID = ?"), AbsID);
        return false;
    });
    if (taken)
        return true;
    if (!holder) {
        notify(QStringLiteral("Unable to find Abstract ID %1.").arg(AbsID), QString(), NotifyIcon::None);
        return false;
    }
    const QString text = trapAs(1002, source, [&] { return holderText(registry, QStringLiteral("Abstract"), *holder); });
    notify(text, QString(), NotifyIcon::None);
    return false;
}

bool HLConnection::UnLockAbstract(qint32 AbsID, const std::optional<QVariant> &msg)
{
    db::Connection registry = Registry();
    const int changed = trapAs(1004, QStringLiteral("HLObjects.HLConnection.UnLockAbstract"), [&] {
        return registry.Execute(
            QStringLiteral("UPDATE ABSTRACTS SET ABSTRACTLOCKEDBY = NULL, ABSTRACTLOCKEDT = NULL WHERE ABSREFID = ?"), {AbsID});
    });
    // The count speaks of the row, not of the lock: 0 means that no abstract has this id, while an
    // abstract that was already free passes as unlocked.
    if (changed == 0) {
        notify(QStringLiteral("Unable to find Abstract ID %1.").arg(AbsID), QStringLiteral("UnLock Abstract"), NotifyIcon::Stop);
        return false;
    }
    if (msg)
        notify(QStringLiteral("Abstract ID %1 is successfully unlocked.").arg(AbsID), QStringLiteral("Unlock Case"),
               NotifyIcon::Information);
    return true;
}

// True means that this call has marked the tables for the user, not that it found them locked.
// Each false return comes after a message box, and no table is marked then.
bool HLConnection::TablesLocked(QString &TablesToLock, const std::optional<QVariant> &CustomMsg)
{
    const QString lockedText =
        CustomMsg ? CustomMsg->toString()
                  : QStringLiteral("Some Table(s) in the Database are currently locked by the other use.  Please wait a "
                                   "moment and then try again, or let the administrator to unlock the tables under "
                                   "administration/unlock tables menu.");
    const auto codes = tableCodes(TablesToLock);
    if (!codes) {
        notify(parametersText, QStringLiteral("Lock Tables"), NotifyIcon::Stop);
        return false;
    }
    db::Connection registry = Registry();
    std::optional<db::Transaction> transaction;
    if (!trapAs(1006, QStringLiteral("HLObjects.HLConnection.TablesLocked"),
                [&] { return openLockManager(registry, transaction); }))
        return false;

    // Check every code first, then mark them all: one transaction, so no
    // other program can take a table in between.
    if (registry.scalar(QStringLiteral("SELECT count(*) FROM LOCKMANAGER")).toInt() == 0)
        throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("HLConnection.TablesLocked"),
                          QStringLiteral("The lock manager table LOCKMANAGER has no rows."));
    QString refusal;
    NotifyIcon icon = NotifyIcon::None;
    // The first unknown or locked code ends the search, so one message is shown at most. A code
    // listed twice does not block itself, because nothing is marked until the loop is over.
    for (const QString &code : *codes) {
        const std::optional<QVariant> status =
            holderOf(registry, QStringLiteral("SELECT LOCKSTATUS FROM LOCKMANAGER WHERE TABLENAME = ?"), code);
        if (!status) {
            refusal = QStringLiteral("Unable to identity table name for locking purpose.  Contact your administrator.");
            icon = NotifyIcon::Stop;
            break;
        }
        // Only the exact status "L" counts as locked; "U", NULL or other text counts as free.
        // USERID is not consulted, so a table held by the same user is locked for this call too.
        if (status->toString() == QLatin1String("L")) {
            refusal = lockedText;
            icon = NotifyIcon::Information;
            break;
        }
    }
    if (!refusal.isEmpty()) {
        transaction.reset(); // the box waits for the user: hold nothing meanwhile
        notify(refusal, QStringLiteral("Lock Tables"), icon);
        return false;
    }
    // The loop above found a row for each code within the same transaction, so the row counts need
    // no check here.
    for (const QString &code : *codes)
        registry.Execute(QStringLiteral("UPDATE LOCKMANAGER SET LOCKSTATUS = 'L', USERID = ? WHERE TABLENAME = ?"),
                         {settings().User, code});
    transaction->commit();
    return true;
}

// Neither the present status nor the holder is looked at: a code with a row is set to "U" whoever
// locked it, even when it was free.
bool HLConnection::TablesUnlocked(QString &TablesToUnlock)
{
    const auto codes = tableCodes(TablesToUnlock);
    if (!codes) {
        notify(parametersText, QStringLiteral("Unlock Tables"), NotifyIcon::Stop);
        return false;
    }
    db::Connection registry = Registry();
    std::optional<db::Transaction> transaction;
    if (!trapAs(1007, QStringLiteral("HLObjects.HLConnection.TablesUnlocked"),
                [&] { return openLockManager(registry, transaction); }))
        return false;
    for (const QString &code : *codes) {
        // With "AAABBB" and no row for "BBB", "AAA" has already been updated when this throws; the
        // commit below is not reached, so that change does not last.
        if (registry.Execute(QStringLiteral("UPDATE LOCKMANAGER SET LOCKSTATUS = 'U', USERID = '' WHERE TABLENAME = ?"), {code}) == 0)
            throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("HLConnection.TablesUnlocked"),
                              QStringLiteral("The lock manager has no table \"%1\"; no table was unlocked.").arg(code));
    }
    transaction->commit();
    return true;
}

} // namespace hl
