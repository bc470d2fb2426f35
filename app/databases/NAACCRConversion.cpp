/*
 * Moves stored abstracts from the registry database into the master copy by way of flat NAACCR
 * records. Two data-object gateways work side by side: one reads RegistryConnection in the older
 * layout, the other writes to TempMasterConnection in its own. For each abstract id, the reading
 * side renders a fixed-length text record, the converter rewrites it in place, and the writing
 * side stores it in a new row under the same id. OldNAACCRVersionNo and OldNAACCRVersion must be
 * set beforehand; AbstractsConvertedToMaster reports success to the upgrade that follows.
 */
#include "NAACCRConversion.h"

#include "DatabaseDisplay.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRParameters.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "VersionTexts.h"

#include "Abstract.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"
#include "NaaccrConverter.h"

#include "Recordset.h"

namespace {

// The administrative columns a converted abstract keeps as they were.
QStringList keptColumns()
{
    QStringList columns = {"completed", "datecreated", "namex", "dateoffloaded", "remarks"};
    for (int p = 1; p <= 20; ++p)
        columns << QString("Project%1").arg(p);
    return columns;
}

// A gateway of the data-object library over the given abstracts database
// and the control database, with the layout of a NAACCR version.
struct Side {
    // The manager is shared with the gateway, which receives it in the constructor.
    std::shared_ptr<hl::HLConnection> manager = std::make_shared<hl::HLConnection>();
    hl::HLDataSets gateway;
    std::shared_ptr<hl::NAACCRLayout> layout;

    Side(const db::Connection &registry, int version)
    {
        // Both connections are set before the gateway is asked for a layout, and the layout found
        // is then handed back to the gateway as the one to work with.
        manager->setRegistry(registry);
        manager->setControl(ControlConnection);
        gateway.SetConnectionManager(manager);
        layout = gateway.GetNAACCRLayout(version, "Description");
        gateway.SetNAACCRLayout(layout);
    }
};

nconv::RecordLayout recordLayout(const hl::NAACCRLayout &layout, int version)
{
    nconv::RecordLayout out;
    out.version = version;
    // A layout without a version text gets a blank code; otherwise its first character is taken.
    out.code = layout.Version().isEmpty() ? QChar(' ') : layout.Version().at(0);
    // Layout fields count from 1. A field whose start is 0 or less has no place in the record and
    // is left out.
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldStart(i) > 0)
            out.fields.append({layout.FieldNumber(i), layout.FieldStart(i), layout.FieldLength(i)});
    return out;
}

void convertOne(Side &reading, Side &writing, const nconv::Converter &converter, qint32 id)
{
    std::shared_ptr<hl::Abstract> old = reading.gateway.GetAbstract(id, -1, -1, QString());
    old->setAutoFormatValues(true);
    // Short buffers are padded with blanks and long ones cut, so the record has exactly
    // RecordLength bytes.
    QByteArray record =
        reading.gateway.CreateFacilityNAACCRBuffer(*old).toLatin1().leftJustified(nconv::RecordLength, ' ', true);
    // VersionColumn counts from 1, the byte array from 0. A blank version is filled with the
    // stored abstracts' code; a code already there is kept.
    if (record[nconv::VersionColumn - 1] == ' ' && !OldNAACCRVersion.isEmpty())
        record[nconv::VersionColumn - 1] = OldNAACCRVersion.at(0).toLatin1();
    const int result = converter.convert_record_to_11(record);
    // Results from LowInputVersion up to BackwardConversion, both included, are refusals; other
    // values go on to be stored.
    if (result <= nconv::BackwardConversion && result >= nconv::LowInputVersion) {
        MsgBox("Error converting to naaccr11. AbsrefID = " + QString::number(id) + "\r\n" + nconv::refusalText(result)
                   + "(" + QString::number(result) + ")",
               MsgStyle::Critical, ProgramTitle());
        EndProgram(1, "The conversion refused abstract " + QString::number(id));
    }
    std::shared_ptr<hl::Abstract> fresh = writing.gateway.GetAbstract();
    fresh->AddNew(id);
    // A new row's columns are Null already; Remarks refuses a Null.
    for (const QString &column : keptColumns())
        if (const QVariant value = old->Fields(column); !value.isNull())
            fresh->setFields(column, value);
    // The row is stored first because UpdateAbstract gets just the id and the converted record.
    fresh->Update();
    writing.gateway.UpdateAbstract(id, QString::fromLatin1(record));
}

} // namespace

bool ConvertAbstractsToNAACCR11()
{
    DatabaseDisplay &display = databaseDisplay();
    try {
        display.setStatus(TextByNumber(1609));
        Side reading(RegistryConnection, OldNAACCRVersionNo);
        Side writing(TempMasterConnection, -1);
        nconv::Converter converter;
        converter.addLayout(recordLayout(*reading.layout, OldNAACCRVersionNo));
        converter.addLayout(recordLayout(*writing.layout, VersionNumber(GetNAACCRVersion(ControlConnection))));

        db::Recordset ids;
        ids.Open("SELECT AbsRefID FROM Abstracts", RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
        if (NAACCRVersionNo == OldNAACCRVersionNo)
            LoadNAACCRParameters(); // the parameters of the upgraded control database
        for (; !ids.EOF_(); ids.MoveNext()) {
            const qint32 id = ids.value("AbsRefID").toInt();
            display.setStatus(TextByNumber(1611) + " " + QString::number(NAACCRVersionNo) + TextByNumber(1612)
                              + QString::number(id) + " ...");
            convertOne(reading, writing, converter, id);
        }
        ids.Close();
        // Reached only after the last abstract, so a failure midway does not set the flag.
        AbstractsConvertedToMaster = true;
        return true;
    } catch (const std::exception &e) {
        MsgBox(DescribeError(e).description, MsgStyle::Critical, ProgramTitle());
        return false;
    }
}
