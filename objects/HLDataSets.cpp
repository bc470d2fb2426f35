/*
 * Supplies the gateway's shared state, a connection manager and one current layout, and builds
 * layouts from the control database. GetNAACCRLayout finds a parameters row, uses the version text
 * in it to find the record lengths and columns, then has the new layout load its fields. A
 * connection manager has to be set before that, or manager() throws. Values pass through helpers
 * that turn NULL, non-numeric or oversized columns into errors naming the column and table.
 */
#include "HLDataSets.h"

#include "Catalog.h"
#include "HLConnection.h"
#include "HLError.h"
#include "NAACCRLayout.h"
#include "Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace hl {

HLDataSets::HLDataSets() = default;
HLDataSets::~HLDataSets() = default;

void HLDataSets::SetConnectionManager(std::shared_ptr<HLConnection> con)
{
    m_manager = std::move(con);
}

// The buffer plan and the record store are checked against the layout they were made for, so a
// swap needs no reset here. After a null, layout() makes a new empty one.
void HLDataSets::SetNAACCRLayout(std::shared_ptr<NAACCRLayout> objNAACCRLayout)
{
    m_layout = std::move(objNAACCRLayout);
}

std::shared_ptr<NAACCRLayout> HLDataSets::layout()
{
    if (!m_layout)
        m_layout = std::make_shared<NAACCRLayout>();
    return m_layout;
}

HLConnection &HLDataSets::manager() const
{
    if (!m_manager)
        throw HLError::platform(PlatformError::ObjectNotSet,
                                QStringLiteral("Object variable not set: the gateway has no connection manager"));
    return *m_manager;
}

// dladdr names the loaded file that contains the address of ComponentErrorBase, so the answer
// follows the library and not the working directory, which serves only as the fallback.
QString HLDataSets::AppPath() const
{
    Dl_info info;
    if (dladdr(reinterpret_cast<const void *>(&ComponentErrorBase), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

namespace {

QString requiredText(const db::Recordset &rs, const char *column, const char *table)
{
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    if (v.isNull())
        throw HLError::platform(PlatformError::InvalidUseOfNull,
                                QStringLiteral("Invalid use of Null: column %1 of %2").arg(QLatin1String(column), QLatin1String(table)));
    return v.toString();
}

// Parses as int first and checks the range after, so "40000" is an Overflow and "12x" a
// TypeMismatch. A number too large even for int, such as "3000000000", fails the parse and is a
// TypeMismatch too.
qint16 required16(const db::Recordset &rs, const char *column, const char *table)
{
    const QString text = requiredText(rs, column, table);
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: column %1 of %2 holds \"%3\"").arg(QLatin1String(column), QLatin1String(table), text));
    if (v < -32768 || v > 32767)
        throw HLError::platform(PlatformError::Overflow,
                                QStringLiteral("Overflow: column %1 of %2 holds %3").arg(QLatin1String(column), QLatin1String(table), text));
    return qint16(v);
}

} // namespace

std::shared_ptr<NAACCRLayout> HLDataSets::GetNAACCRLayout(int iVersion, const QString &strOrderBy)
{
    db::Connection control = manager().Control();
    QString condition;
    QVariantList params;
    // Three ways to pick the row: -1 takes the one flagged as current, 12 is matched as a number
    // in iNAACCRVersion, and 9 as the text "9" in NAACCRVersion.
    if (iVersion == -1) {
        condition = QStringLiteral("[Current] <> 0");
    } else if (iVersion > 10) {
        condition = QStringLiteral("iNAACCRVersion = ?");
        params << iVersion;
    } else {
        // Version 10 is the code "A"; older versions are their digit.
        condition = QStringLiteral("NAACCRVersion = ?");
        params << (iVersion == 10 ? QStringLiteral("A") : QString::number(iVersion));
    }
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of(QStringLiteral("NAACCRParameters"), condition, params), control, db::adOpenForwardOnly,
                db::adLockReadOnly);
    if (rs.EOF_())
        throw HLError::component(1104, QStringLiteral("NAACCRLayout"),
                                 QStringLiteral("NAACCR Parameters not found in the control database."));

    auto built = std::make_shared<NAACCRLayout>();
    // From here layout() hands out the new object, while the steps below are still filling it.
    m_layout = built;
    built->setVersion(requiredText(rs, "NAACCRVersion", "NAACCRParameters"));
    built->setControlTable(requiredText(rs, "ControlTableName", "NAACCRParameters"));
    built->setNAACCRExchgValue(requiredText(rs, "NAACCRDATAEXCHG", "NAACCRParameters"));
    built->setNAACCRGlobalValue(requiredText(rs, "NAACCRGLOBALVALUES", "NAACCRParameters"));
    const QString vetra = db::findFileNoCase(AppPath(), QStringLiteral("Vetra"));
    // A relative name is placed under the Vetra folder; QDir::filePath returns an absolute one
    // unchanged.
    built->setMetaFileName(QDir(vetra).filePath(requiredText(rs, "NAACCRMetaFile", "NAACCRParameters")));
    rs.Close();

    db::Recordset versions;
    // Looks up the version text just read, not iVersion, so a call with -1 has a concrete version
    // by now.
    versions.OpenRows(db::RowQuery::of(QStringLiteral("NAACCR Versions"), QStringLiteral("VersionID = ?"), {built->Version()}),
                      control, db::adOpenForwardOnly, db::adLockReadOnly);
    if (versions.EOF_())
        throw HLError(1115, QStringLiteral("NAACCRLayout"),
                      QStringLiteral("NAACCR Version ") + built->Version() + QStringLiteral(" not found in the control database."));
    built->setLengthOfAbstract(required16(versions, "LenAbstract", "NAACCR Versions"));
    built->setLengthOfIncidence(required16(versions, "LenIncidence", "NAACCR Versions"));
    built->setLengthOfConfidential(required16(versions, "LenConfidential", "NAACCR Versions"));
    built->setColVersionID(required16(versions, "ColVersionID", "NAACCR Versions"));
    built->setColRecType(required16(versions, "ColRecType", "NAACCR Versions"));
    built->setColProjects(required16(versions, "ColProjects", "NAACCR Versions"));
    versions.Close();

    // m_manager cannot be null here, since manager() at the top would have thrown. The control
    // table, metafile and connection are all set before the fields are loaded.
    built->AttachConnectionManager(m_manager);
    built->LoadNCCRFields(strOrderBy);
    return built;
}

} // namespace hl
