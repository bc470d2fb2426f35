#pragma once
// Tells whether another copy of the program already runs for this user, and
// lets a later copy ask the running one to bring its main window to the
// front. The first copy holds a lock file and listens on a local socket,
// both in one folder (the user's runtime folder unless given).

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &folder = defaultFolder(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultFolder();

    // Takes the lock. True for the first copy, which then answers the
    // requests of later copies; false when another copy holds it.
    bool claim();
    bool isFirstCopy() const { return m_locked; }

    // What the first copy does on a request: bring its main window to the
    // front and say whether it found one.
    void setActivationHandler(std::function<bool()> handler) { m_handler = std::move(handler); }

    // Asks the running copy to bring its main window to the front. True when
    // it answered that it did; false when it cannot be reached, does not
    // answer within the time, or has no main window yet.
    bool activateRunningCopy(int timeoutMs = 3000);

private:
    void serveRequest();
    QString serverName() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    std::function<bool()> m_handler;
    bool m_locked = false;
    bool m_listening = false;
};
