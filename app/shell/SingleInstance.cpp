/*
 * Decides by a lock file which copy is the first, and carries one short exchange between copies
 * over a local socket. The first copy claims the lock, then listens; a later one sends the request
 * line and reads a one-line answer. Both sides derive the socket name from the folder, so they
 * meet only when given the same one.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
const QByteArray Request = "activate\n";
const QByteArray Raised = "1\n";
const QByteArray NotFound = "0\n";
} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder)
{
}

// Defined here, where QLockFile is a complete type; the header merely declares it, and the
// unique_ptr needs the full type to delete it.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::serverName() const
{
#ifdef Q_OS_WIN
    // Pipe names are not paths: name the pipe after the folder instead.
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(m_folder).toLower().toUtf8(),
                                                     QCryptographicHash::Sha1);
    // The path is cleaned and lowercased before hashing, so spellings that differ in case give one
    // name. 16 hex digits are the first 8 bytes of the hash.
    return QStringLiteral("tavrin-") + QString::fromLatin1(hash.toHex().left(16));
#else
    return QDir(m_folder).filePath(QStringLiteral("tavrin.socket"));
#endif
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("tavrin.lock")));
    // Held for the whole run: never stale by age; a lock left by a copy that
    // crashed is recognised by its process id.
    m_lock->setStaleLockTime(0);
    m_locked = m_lock->tryLock(100);
    if (!m_locked)
        return false;
    // Whoever owned a socket left behind has ended: this copy holds the lock.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serveRequest);
    // The lock alone decides who is first: a failed listen leaves the claim standing.
    m_listening = m_server->listen(serverName());
    return true;
}

void SingleInstance::serveRequest()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The request may arrive in pieces; until its line end is there, wait for the next
            // readyRead.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != Request) {
                socket->disconnectFromServer();
                return;
            }
            // With no handler set the answer is "0", as when no window was found.
            const bool raised = m_handler && m_handler();
            socket->write(raised ? Raised : NotFound);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::activateRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The timeout applies to each wait, not to the whole call: with 3000 ms, connecting, writing
    // and one wait for the answer can take up to 9 seconds.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == Raised;
}
