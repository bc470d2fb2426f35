#include "NAACCRParameters.h"

#include "DatabaseCatalog.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "DbError.h"
#include "Recordset.h"

namespace {

const QString currentRowSql = "SELECT * FROM NAACCRParameters WHERE \"Current\" <> 0";

QString requiredText(const db::Recordset &rs, const QString &column)
{
    const QVariant v = rs.value(column);
    if (v.isNull())
        throw db::DbError(94, "LoadNAACCRParameters", "Invalid use of Null: NAACCRParameters." + column);
    return v.toString();
}

} // namespace

void LoadNAACCRParameters()
{
    db::Recordset rs;
    rs.Open(currentRowSql, ControlConnection, db::adOpenForwardOnly, db::adLockReadOnly);
    if (rs.EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, "LoadNAACCRParameters",
                          "No current record: NAACCRParameters has no row marked Current");
    const QString exchange = requiredText(rs, "NAACCRDATAEXCHG");
    const QString global = requiredText(rs, "NAACCRGLOBALVALUES");
    bool numeric = false;
    const int versionNo = requiredText(rs, "iNAACCRVersion").toInt(&numeric);
    if (!numeric)
        throw db::DbError(13, "LoadNAACCRParameters", "Type mismatch: NAACCRParameters.iNAACCRVersion is not a number");
    const QString versionCode = requiredText(rs, "NAACCRVersion");
    const QString metafile = requiredText(rs, "NAACCRMETAFILE");
    const QString controlTable = requiredText(rs, "ControlTablename");
    rs.Close();

    ExchangeLayoutName = exchange;
    GlobalValuesLayoutName = global;
    NAACCRVersionNo = versionNo;
    CurNAACCRVersion = versionCode;
    CurMetafile = metafile;
    CurControlTable = controlTable;
}

QString GetNAACCRVersion(const db::Connection &connection)
{
    if (!TableExists("NAACCRParameters", connection))
        return "6";
    if (FieldExists("iNAACCRVersion", "NAACCRParameters", connection))
        return ReadFirstValueText(connection,
                                  "SELECT iNAACCRVersion FROM NAACCRParameters WHERE \"Current\" <> 0",
                                  "iNAACCRVersion");
    const QString code = ReadFirstValueText(
        connection, "SELECT NAACCRVersion FROM NAACCRParameters WHERE \"Current\" <> 0", "NAACCRVersion");
    return code == "A" ? QString("10") : code;
}

bool ReadStopUpgrade(const db::Connection &connection)
{
    db::Connection shared = connection; // the same connection; scalar() is not const
    if (shared.scalar("SELECT COUNT(*) FROM NAACCRParameters").toInt() <= 1)
        return false;
    if (!FieldExists("StopUpgrade", "NAACCRParameters", connection))
        return false;
    db::Recordset rs;
    rs.Open(currentRowSql, connection, db::adOpenStatic, db::adLockReadOnly);
    if (rs.EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, "ReadStopUpgrade",
                          "No current record: NAACCRParameters has no row marked Current");
    return SettingIsOn(rs.value("StopUpgrade"));
}
