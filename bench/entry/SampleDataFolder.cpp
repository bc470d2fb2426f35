/*
 * Prepares a data folder holding a fresh master database, stores one sample case in it and loads a
 * stored case into the current layout. The folder has to be opened first, because storing and
 * loading work through the program's global gateway, layout and registry connection. Storing
 * returns the new abstract's id, which is what loading takes to find it again.
 */
#include "SampleDataFolder.h"

#include "Abstract.h"
#include "Connection.h"
#include "DataFolderStart.h"
#include "DatabaseDisplay.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QDir>

#include <stdexcept>

namespace {

// NAACCR item numbers and the values of the sample case, as the abstract
// tables store them (dates YYYYMMDD).
const struct {
    // Values are text, so leading zeros as in 057 survive.
    int item;
    const char *value;
} SampleCase[] = {
    {10, "A"},          {30, "1"},          {50, "B"},         {20, "00000123"},   {2230, "GARCIA"},
    {2240, "MARIA"},    {2250, "ELENA"},    {2330, "1427 ELM STREET"}, {70, "SPRINGFIELD"}, {80, "IL"},
    {100, "62704"},     {90, "167"},        {220, "2"},        {160, "01"},        {161, "88"},
    {190, "1"},         {240, "19510314"}, {230, "057"},     {390, "20080602"}, {400, "C504"},
    {410, "2"},         {420, "8500"},      {430, "3"},        {440, "2"},         {490, "1"},
    {500, "1"},         {522, "8500"},      {523, "3"},        {540, "0124"},      {560, "00"},
    {570, "RBT"},       {580, "20080609"}, {610, "2008"},     {630, "1"},         {820, "02"},
    {830, "18"},        {1290, "51"},       {1200, "20080701"}, {1750, "20090930"}, {1760, "1"},
    {2300, "00123456"}, {2320, "123456789"}, {2390, "SPRINGFIELD"}, {2170, "TV 2.3.0"},
};

} // namespace

void OpenSampleDataFolder(const QString &folder, int language)
{
    ResetProgramState();
    // Whatever the folder's MDBS directory held is deleted, so the caller must not pass one whose
    // data matters.
    QDir(QDir(folder).filePath(QStringLiteral("MDBS"))).removeRecursively();
    const QString master = QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("MDBS/MASTER.MDB"));
    if (!InstallMasterCopy(folder, master))
        throw std::runtime_error("The built master database is missing.");
    {
        db::Connection copy = db::Connection::create();
        copy.Open(QDir(folder).filePath(QStringLiteral("MDBS/MASTER.MDB")));
        // The language goes into the copy, and this connection is closed, before StartDataFolder
        // works on the folder.
        copy.Execute(QStringLiteral("UPDATE Database_Version SET LANGINDEX = ?"), {language});
        copy.Close();
    }
    // Static because its address stays installed after this function returns.
    static DatabaseDisplay quiet; // no wait box, no pointer
    installDatabaseDisplay(&quiet);
    StartDataFolder(folder);
    db::Recordset row;
    row.Open(QStringLiteral("SELECT * FROM Preferences WHERE TVDefault <> 0"), RegistryConnection);
    CurrentConfig.ConfigName = row.value(QStringLiteral("ConfigName")).toString();
    CurrentConfig.DisplayName = row.value(QStringLiteral("DisplayName")).toString();
    CurrentConfig.EditSetName = row.value(QStringLiteral("EditSetName")).toString();
}

qint32 StoreSampleAbstract()
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    // On an empty table MAX is null and becomes 0, so the first id is 1.
    const qint32 id = RegistryConnection.scalar(QStringLiteral("SELECT IFNULL(MAX(AbsRefID), 0) + 1 FROM Abstracts")).toInt();
    auto abstract = DataGateway->GetAbstract();
    // The sample values are already in stored form, such as 20080602; CopyAbstractIntoLayout turns
    // formatting on instead.
    abstract->setAutoFormatValues(false);
    abstract->AddNew(id);
    for (const auto &field : SampleCase) {
        const int index = layout.IndexByNAACCRItemNo(field.item);
        // Field indexes start at 1; an item without a positive index is left out of the abstract.
        if (index > 0)
            abstract->setFields(index, QString::fromLatin1(field.value));
    }
    abstract->Update();
    return id;
}

void CopyAbstractIntoLayout(qint32 absRefId)
{
    hl::NAACCRLayout &layout = *CurrentLayout;
    auto abstract = DataGateway->GetAbstract(absRefId);
    abstract->setAutoFormatValues(true);
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        // A null is written as an empty string rather than skipped, so no value of an earlier
        // abstract stays in the layout.
        const QVariant value = abstract->Fields(i);
        layout.setFieldvalue(i, value.isNull() ? QString() : value.toString());
    }
}
