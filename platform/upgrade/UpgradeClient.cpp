/*
 * Finds, fetches and checks a newer setup program in a source folder. The manifest there supplies
 * the offered version, the setup file's name and its SHA-256 digest, which the later steps read
 * from members. Fetching does not compare the digest; VerifyDownload does that as a separate step
 * on the stored file. Failures that set m_lastError return false or SourceUnreadable, and success
 * does not clear it, so read it only after such a failure.
 */
#include "UpgradeClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace upgrade {

namespace {

const QString ManifestName = QStringLiteral("upgrade.ini");
// The local name is fixed, whatever the manifest calls the file, so fetching and verifying agree
// on the path.
const QString FetchedName = QStringLiteral("hlsetup.exe");

// A setup name from the manifest must name a file in the source folder itself.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Returns lower-case hex, or an empty array when the file cannot be read.
QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

UpgradeClient::UpgradeClient(const QString &sourceFolder, const QVersionNumber &programVersion)
    : m_source(sourceFolder)
    , m_programVersion(programVersion)
{
}

void UpgradeClient::SetUpgradeFolder(const QString &folder)
{
    m_upgradeFolder = folder;
}

bool UpgradeClient::readManifest()
{
    const QString manifest = QDir(m_source).filePath(ManifestName);
    QSettings ini(manifest, QSettings::IniFormat);
    m_offered = QVersionNumber::fromString(ini.value(QStringLiteral("Upgrade/Version")).toString());
    m_setupName = ini.value(QStringLiteral("Upgrade/Setup")).toString().trimmed();
    // Lower case matches what toHex produces, so a digest published in capitals still compares
    // equal.
    m_digest = ini.value(QStringLiteral("Upgrade/SHA256")).toString().trimmed().toLower().toLatin1();
    if (ini.status() != QSettings::NoError || m_offered.isNull()) {
        m_lastError = QStringLiteral("The upgrade manifest %1 gives no version.").arg(QDir::toNativeSeparators(manifest));
        return false;
    }
    if (!isPlainFileName(m_setupName)) {
        m_lastError = QStringLiteral("The upgrade manifest %1 names no setup program in its folder.")
                          .arg(QDir::toNativeSeparators(manifest));
        return false;
    }
    return true;
}

int UpgradeClient::CheckForUpgrade()
{
    // Cleared first, so an offer from an earlier check does not outlive a source that has gone.
    m_offered = QVersionNumber();
    if (m_source.isEmpty() || !QFileInfo::exists(QDir(m_source).filePath(ManifestName)))
        return NoSource;
    if (!readManifest())
        return SourceUnreadable;
    // Versions compare number by number, so 2.10 is newer than 2.9.
    return m_offered > m_programVersion ? UpgradeAvailable : UpToDate;
}

QString UpgradeClient::SetupProgram() const
{
    return QDir(m_upgradeFolder).filePath(FetchedName);
}

bool UpgradeClient::DownloadUpgrade()
{
    if (m_offered.isNull() && CheckForUpgrade() != UpgradeAvailable) {
        m_lastError = QStringLiteral("No upgrade is available.");
        return false;
    }
    const QString from = QDir(m_source).filePath(m_setupName);
    const QString to = SetupProgram();
    // The empty case is tested by itself, since an empty folder would make the target path
    // relative to the working directory.
    if (m_upgradeFolder.isEmpty() || !QDir().mkpath(m_upgradeFolder)) {
        m_lastError = QStringLiteral("The upgrade folder %1 cannot be made.").arg(QDir::toNativeSeparators(m_upgradeFolder));
        return false;
    }
    // Fetched beside the old file and renamed into place when complete.
    const QString partial = to + QLatin1String(".part");
    // QFile::copy does not overwrite, so a partial file left by an interrupted fetch would block
    // this one.
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) {
        m_lastError = QStringLiteral("The setup program %1 cannot be fetched.").arg(QDir::toNativeSeparators(from));
        return false;
    }
    // QFile::rename does not overwrite either, so the old file has to go first.
    QFile::remove(to);
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        m_lastError = QStringLiteral("The setup program cannot be stored as %1.").arg(QDir::toNativeSeparators(to));
        return false;
    }
    return true;
}

bool UpgradeClient::VerifyDownload()
{
    // SHA-256 is 32 bytes, hence 64 hex digits. The test also keeps an absent digest from matching
    // the empty result of an unreadable file.
    if (m_digest.size() != 64) {
        m_lastError = QStringLiteral("The upgrade publishes no SHA-256 digest of its setup program.");
        return false;
    }
    if (sha256Of(SetupProgram()) != m_digest) {
        m_lastError = QStringLiteral("The fetched setup program %1 does not match the digest published with the upgrade.")
                          .arg(QDir::toNativeSeparators(SetupProgram()));
        return false;
    }
    return true;
}

} // namespace upgrade
