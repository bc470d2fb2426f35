/*
 * Builds the control database that tests load layouts from, and the gateway that reads it. SetUp
 * resets the library settings, creates the file in the temporary folder, fills the parameter,
 * version and control tables, and then passes the connection to a manager that the gateway uses.
 * load goes through that gateway, so it works only after SetUp. A test can swap in its own rows
 * with writeControlTable before it calls load.
 */
#include "ControlFixture.h"

#include "Catalog.h"
#include "NewDatabase.h"

std::vector<ControlRow> sampleControlRows()
{
    std::vector<ControlRow> rows;
    auto add = [&](ControlRow r) { rows.push_back(r); };
    // Rows are not in ColumnStart order: LastName comes first here but starts at 1947, while Sex
    // starts at 10. A layout sorted by column therefore differs from insertion order.
    add({"LastName", 2230, "Name--Last", "Nombre--Apellido", "S", "L", 25, 1947, -1, 0, -1, 0, 1, 1, 0});
    add({"TextRemarks", 2680, "Text--Remarks", "Texto--Observaciones", "X", "L", 10, 100, 0, 0, -1, 0, 1, 0, 0});
    add({"DxDate", 390, "Date of Diagnosis", "Fecha del diagnóstico", "S", "D", 8, 20, 0, -1, -1, 0, 1, 0, 1});
    add({"TextStaging", 2600, "Text--Staging", "Texto--Estadificación", "X", "L", 10, 80, 0, 0, -1, 0, 1, 0, 0});
    add({"Sex", 220, "Sex", "Sexo", "T", "L", 1, 10, -1, 0, -1, 0, 3, 1, 0});
    add({"CsExt", 2810, "CS Extension", "CS Extensión", "S", "Y", 3, 30, 0, -1, -1, -1, 2, 0, 1});
    add({"PSite", 400, "Primary Site", "Sitio primario", "F", "L", 4, 40, 0, -1, -1, 0, 4, 0, 6});
    add({"TextPE", 2520, "Text--DX Proc--PE", "Texto--Examen físico", "X", "L", 10, 60, 0, 0, -1, 0, 1, 0, 0});
    // Only the first eight members are given, so the rest keep their defaults: wxm stays -1, and
    // clearing tv leaves this row selected by CTL_Array_wxm alone.
    ControlRow sibling{"SiblingOnly", 9000, "Sibling item", "", "S", "L", 2, 50};
    sibling.tv = 0;
    add(sibling);
    return rows;
}

void ControlFixture::SetUp()
{
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    ASSERT_TRUE(dir.isValid());
    hl::settings() = hl::LibrarySettings();
    const QString path = dir.filePath("CONTROL.MDB");
    control = OpenNewDatabase(path);
    control.Execute("CREATE TABLE NAACCRParameters (\"Current\" BIT, iNAACCRVersion INTEGER, "
                    "NAACCRVersion VARCHAR(1) COLLATE NOCASE, ControlTableName VARCHAR(64), "
                    "NAACCRDATAEXCHG VARCHAR(64), NAACCRGLOBALVALUES VARCHAR(64), NAACCRMetaFile VARCHAR(64))");
    // Only version 11 is marked current. Version 9 has a row here but no "NAACCR Versions" row and
    // no Ctl9 table.
    control.Execute("INSERT INTO NAACCRParameters VALUES (-1, 11, 'B', 'Ctl11', 'Exchange 11', 'Globals 11', 'T11.RMF'),"
                    " (0, 10, 'A', 'Ctl10', 'Exchange 10', 'Globals 10', 'T10.RMF'),"
                    " (0, 9, '9', 'Ctl9', 'Exchange 9', 'Globals 9', 'T9.RMF')");
    control.Execute("CREATE TABLE \"NAACCR Versions\" (VersionID VARCHAR(1) COLLATE NOCASE, LenAbstract SMALLINT, "
                    "LenIncidence SMALLINT, LenConfidential SMALLINT, ColVersionID SMALLINT, ColRecType SMALLINT, "
                    "ColProjects SMALLINT)");
    control.Execute("INSERT INTO \"NAACCR Versions\" VALUES ('B', 6694, 1946, 2644, 19, 1, 5925), "
                    "('A', 6694, 1946, 2644, 17, 1, 5925)");
    writeControlTable("Ctl11", sampleControlRows());
    writeControlTable("Ctl10", sampleControlRows());

    manager = std::make_shared<hl::HLConnection>();
    manager->setControl(control);
    gateway.SetConnectionManager(manager);
}

void ControlFixture::TearDown()
{
    hl::settings() = hl::LibrarySettings();
}

void ControlFixture::writeControlTable(const QString &table, const std::vector<ControlRow> &rows)
{
    // SetUp has already created Ctl11 and Ctl10, so rewriting either one must drop it first.
    if (db::tableExists(control, table))
        db::dropTable(control, table);
    control.Execute("CREATE TABLE " + db::quoteIdent(table)
                    + " (FieldName VARCHAR(64) COLLATE NOCASE, NAACCR_Item_No SMALLINT, Description VARCHAR(100) "
                      "COLLATE NOCASE, \"Descripción\" VARCHAR(100), Prompting VARCHAR(1) COLLATE NOCASE, "
                      "PromptingValue VARCHAR(100), Justification VARCHAR(1), FieldLength SMALLINT, "
                      "ColumnStart SMALLINT, patGrid BIT, medGrid BIT, wxmabsgrid BIT, Protected BIT, "
                      "wxmAbsTable SMALLINT, pattable SMALLINT, MedTable SMALLINT, CTL_Array_tv BIT, "
                      "CTL_Array_wxm BIT)");
    // The INSERT names no columns, so the 18 values must follow the CREATE TABLE order. A null
    // name is stored as NULL, and a protectedMark of 99 stands for NULL in Protected.
    // PromptingValue is derived: "codes" for prompting "T", otherwise empty.
    for (const ControlRow &r : rows)
        control.Execute("INSERT INTO " + db::quoteIdent(table) + " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                        {r.name.isNull() ? QVariant() : QVariant(r.name), r.item, r.description, r.spanish,
                         r.prompting, QString(r.prompting == "T" ? "codes" : ""), r.justification, r.length,
                         r.start, r.patGrid, r.medGrid, r.absGrid,
                         r.protectedMark == 99 ? QVariant() : QVariant(r.protectedMark), r.absMask, r.patMask,
                         r.medMask, r.tv, r.wxm});
}

std::shared_ptr<hl::NAACCRLayout> ControlFixture::load(const QString &orderBy, int version)
{
    return gateway.GetNAACCRLayout(version, orderBy);
}
