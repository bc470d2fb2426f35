/*
 * Reads the NAACCR version settings from a control database, and works out from the abstracts
 * themselves which version they were stored in. LoadNAACCRParameters fills the program-wide
 * variables from the current row of ControlConnection, while the other readers take a connection
 * and change no shared state. That lets the upgrade ask the old control database and the master
 * copy the same questions. ReadStoredAbstractsVersion follows the master's current layout to the
 * column of item 50 in the registry, then translates the codes found there through the master's
 * parameters.
 */
#include "NAACCRParameters.h"

#include "DatabaseCatalog.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "DbError.h"
#include "Catalog.h"
#include "Recordset.h"

namespace {

// The comparison with 0 accepts either form of yes, 1 or -1; a Null mark does not select its row.
const QString currentRowSql = "SELECT * FROM NAACCRParameters WHERE \"Current\" <> 0";

QString requiredText(const db::Recordset &rs, const QString &column)
{
    const QVariant v = rs.value(column);
    // Just Null is refused here; an empty text passes.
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
    // The whole text must be an integer: "11" is accepted, "11a" raises the type mismatch.
    const int versionNo = requiredText(rs, "iNAACCRVersion").toInt(&numeric);
    if (!numeric)
        throw db::DbError(13, "LoadNAACCRParameters", "Type mismatch: NAACCRParameters.iNAACCRVersion is not a number");
    const QString versionCode = requiredText(rs, "NAACCRVersion");
    const QString metafile = requiredText(rs, "NAACCRMETAFILE");
    const QString controlTable = requiredText(rs, "ControlTablename");
    rs.Close();

    // The variables are assigned after all six values have been read, so an error above cannot
    // leave a mixture of two versions.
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
    // The comparison is exact: "A" becomes "10", any other code is returned as stored.
    return code == "A" ? QString("10") : code;
}

bool ReadStopUpgrade(const db::Connection &connection)
{
    db::Connection shared = connection; // the same connection; scalar() is not const
    // A table of several rows without a current one goes on to raise an error below, while a
    // single row ends here with false whatever its mark.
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

namespace {

// The version a record version code names, 0 when none is known.
qint16 versionOfCode(const db::Connection &master, const QString &code)
{
    // The parameters table has the first say. A code it does not list, or lists with a Null
    // number, falls through to the test for "A".
    if (TableExists("NAACCRParameters", master)) {
        db::Recordset rs;
        rs.OpenWith("SELECT iNAACCRVersion FROM NAACCRParameters WHERE NAACCRVersion = ?", {code}, master,
                    db::adOpenForwardOnly, db::adLockReadOnly);
        if (!rs.EOF_() && !rs.value("iNAACCRVersion").isNull())
            return qint16(rs.value("iNAACCRVersion").toInt());
    }
    // Only a code the parameters name (or version 10's "A") says anything:
    // any other text in the column is data to convert, not a version.
    return code.compare("A", Qt::CaseInsensitive) == 0 ? qint16(10) : qint16(0);
}

} // namespace

StoredNAACCRVersion ReadStoredAbstractsVersion(const db::Connection &registry, const db::Connection &master)
{
    StoredNAACCRVersion stored;
    // Where the current layout keeps item 50.
    db::Recordset current;
    current.Open(currentRowSql, master, db::adOpenForwardOnly, db::adLockReadOnly);
    if (current.EOF_())
        return stored;
    // The current row names the layout table, and an empty result from the lookup ends the search
    // with version 0.
    const QString layoutTable = db::findTable(master, current.value("ControlTableName").toString());
    current.Close();
    if (layoutTable.isEmpty())
        return stored;
    db::Recordset item;
    item.Open("SELECT FieldName, wxmAbsTable FROM " + db::quoteIdent(layoutTable) + " WHERE NAACCR_Item_No = 50",
              master, db::adOpenForwardOnly, db::adLockReadOnly);
    if (item.EOF_())
        return stored;
    const QString column = item.value("FieldName").toString();
    const int mask = item.value("wxmAbsTable").toInt();
    item.Close();
    // The whole value is compared, not single bits: 4 means Abstracts_3, 2 means Abstracts_2, and
    // any other number, 6 included, means Abstracts.
    const QString table = mask == 4 ? "Abstracts_3" : mask == 2 ? "Abstracts_2" : "Abstracts";
    if (!FieldExists(column, table, registry))
        return stored;

    db::Recordset codes;
    // DISTINCT over the trimmed upper-case text costs one lookup per different code instead of one
    // per abstract; " a" and "A" come back as a single "A".
    codes.Open("SELECT DISTINCT UPPER(TRIM(" + db::quoteIdent(column) + ")) AS Code FROM " + db::quoteIdent(table),
               registry, db::adOpenForwardOnly, db::adLockReadOnly);
    for (; !codes.EOF_(); codes.MoveNext()) {
        const QString code = codes.value("Code").toString();
        if (code.isEmpty())
            continue;
        const qint16 version = versionOfCode(master, code);
        // Version 0 stands for none found yet, so the first known code is taken and later ones
        // replace it when lower. Codes naming 10, 9 and 11 in that order leave 9.
        if (version > 0 && (stored.version == 0 || version < stored.version))
            stored = {version, code};
    }
    return stored;
}
