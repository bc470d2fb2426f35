#pragma once
// The upgrade client. An upgrade source is a folder that holds a newer
// program's setup and a manifest "upgrade.ini":
//
//   [Upgrade]
//   Version=1.2.0          the version of the program the setup installs
//   Setup=hlsetup.exe      the setup program's file name in that folder
//   SHA256=<64 hex digits> the digest of the setup program
//
// With no source (an empty folder name) no upgrade is ever available.
// Nothing here touches a network.

#include <QString>
#include <QVersionNumber>

namespace upgrade {

// What CheckForUpgrade answers. Only UpgradeAvailable offers the upgrade.
enum Status : int {
    NoSource = 0,         // no source is set, or it holds no manifest
    UpToDate = 1,         // the source's program is not newer
    UpgradeAvailable = 2, // the source holds a newer program
    SourceUnreadable = 3, // the manifest is there but cannot be used
};

class UpgradeClient
{
public:
    UpgradeClient(const QString &sourceFolder, const QVersionNumber &programVersion);

    // The folder the setup program is fetched into (created when missing).
    void SetUpgradeFolder(const QString &folder);
    QString UpgradeFolder() const { return m_upgradeFolder; }

    int CheckForUpgrade();
    // Copies the setup program into the upgrade folder as "hlsetup.exe".
    // False, with LastError() set, when there is nothing to fetch or the copy fails.
    bool DownloadUpgrade();
    // The fetched setup program matches the digest of the manifest. False,
    // with LastError() set, when it differs or no digest was published.
    bool VerifyDownload();

    // The fetched setup program's path.
    QString SetupProgram() const;
    QString LastError() const { return m_lastError; }
    QVersionNumber OfferedVersion() const { return m_offered; }

private:
    bool readManifest();

    QString m_source;
    QVersionNumber m_programVersion;
    QString m_upgradeFolder;
    QVersionNumber m_offered;
    QString m_setupName;
    QByteArray m_digest;
    QString m_lastError;
};

} // namespace upgrade
