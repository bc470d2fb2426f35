// A display definition read from the tables Display and displayfields.

#include "HLDataSets.h"

#include "Display.h"
#include "HLConnection.h"
#include "HLError.h"
#include "Recordset.h"

namespace hl {

namespace {

// Raises error 94 for a Null, so the conversions made on the result never turn a missing value
// into an empty text or a zero unnoticed.
QVariant required(const db::Recordset &rs, const char *column)
{
    const QVariant v = rs.Fields(QLatin1String(column)).Value();
    if (v.isNull())
        throw HLError::platform(PlatformError::InvalidUseOfNull,
                                QStringLiteral("Invalid use of Null: column %1 of a display").arg(QLatin1String(column)));
    return v;
}

// Reads through 64 bits so that the range is tested before narrowing: 40000 raises Overflow here,
// where a direct cast would wrap to -25536. Text that holds no number raises TypeMismatch.
qint16 required16(const db::Recordset &rs, const char *column)
{
    bool ok = false;
    const qlonglong v = required(rs, column).toLongLong(&ok);
    if (!ok)
        throw HLError::platform(PlatformError::TypeMismatch,
                                QStringLiteral("Type mismatch: column %1 of a display").arg(QLatin1String(column)));
    if (v < -32768 || v > 32767)
        throw HLError::platform(PlatformError::Overflow,
                                QStringLiteral("Overflow: column %1 of a display holds %2").arg(QLatin1String(column)).arg(v));
    return qint16(v);
}

// A non-zero number counts as true, so -1 and 1 read alike; a Null still raises.
bool requiredBool(const db::Recordset &rs, const char *column)
{
    return required(rs, column).toLongLong() != 0;
}

} // namespace

std::shared_ptr<Display> HLDataSets::LoadDisplay(qint16 iDisplayID)
{
    db::Connection registry = manager().Registry();
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of(QStringLiteral("Display"), QStringLiteral("DisplayID = ?"), {iDisplayID}), registry,
                db::adOpenStatic);
    // A null pointer means no such display; a display without field rows still comes back as an
    // object, with none added.
    if (rs.EOF_())
        return nullptr;
    auto display = std::make_shared<Display>();
    display->setName(required(rs, "Name").toString());
    display->setDisplayID(required16(rs, "DisplayID"));
    rs.Close();

    // Rows sharing a FieldSequence fall back on rowid, which keeps the order in which they are
    // added repeatable.
    rs.OpenRows(db::RowQuery::of(QStringLiteral("displayfields"), QStringLiteral("displayid = ?"), {iDisplayID},
                                 QStringLiteral("FieldSequence, rowid")),
                registry, db::adOpenStatic);
    // A Null or misfit value in one row throws out of the loop, and the partly filled display is
    // released with its shared pointer.
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto field = std::make_shared<DisplayField>();
        field->setFieldNumber(required(rs, "NAACCR_Item_no").toString());
        field->setDefault(required(rs, "Default").toString());
        field->setProtected(requiredBool(rs, "Protected"));
        field->setSequence(required16(rs, "FieldSequence"));
        field->setInvisible(requiredBool(rs, "Invisible"));
        display->Add(field);
    }
    rs.Close();
    return display;
}

} // namespace hl
