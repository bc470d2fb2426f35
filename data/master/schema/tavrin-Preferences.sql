-- The configurations: one row per named configuration; the row whose
-- TVDefault is set (-1) is loaded at start. The master's default row also
-- carries the start-up settings DBProtect, PID and AutoUpgrade. The folder
-- columns serve abstracts databases that have no DBOption table.
CREATE TABLE Preferences (
  configid INTEGER PRIMARY KEY AUTOINCREMENT,
  ConfigName VARCHAR(50) COLLATE NOCASE NOT NULL UNIQUE,
  TVDefault BIT NOT NULL DEFAULT 0,
  DNDefault BIT NOT NULL DEFAULT 0,
  "Desc" VARCHAR(255) COLLATE NOCASE,
  DisplayName VARCHAR(15) COLLATE NOCASE,
  EditSetName VARCHAR(50) COLLATE NOCASE,
  CSCalculation SMALLINT NOT NULL DEFAULT 0,
  SkipEmpty SMALLINT NOT NULL DEFAULT 0,
  SkipFail SMALLINT NOT NULL DEFAULT 0,
  SuppressWarn SMALLINT NOT NULL DEFAULT 0,
  RunOnOpen BIT NOT NULL DEFAULT 0,
  RunSingle BIT NOT NULL DEFAULT 0,
  RunMulti BIT NOT NULL DEFAULT 0,
  RunOnMove BIT NOT NULL DEFAULT 0,
  RunOnSave BIT NOT NULL DEFAULT 0,
  LowerBDt VARCHAR(8) COLLATE NOCASE,
  UpperDXDt VARCHAR(8) COLLATE NOCASE,
  UpperFUDt VARCHAR(8) COLLATE NOCASE,
  AutoFillAbstractor BIT NOT NULL DEFAULT 0,
  AutoFillVendor BIT NOT NULL DEFAULT 0,
  AutoFillAge SMALLINT NOT NULL DEFAULT 1,
  ExportAllAbstracts SMALLINT NOT NULL DEFAULT 0,
  ChangeDtCaseCompleted BIT NOT NULL DEFAULT 0,
  CopyDx BIT NOT NULL DEFAULT 0,
  DefaultExportFormat VARCHAR(1) COLLATE NOCASE,
  AutoUpgrade BIT NOT NULL DEFAULT 0,
  DBProtect BIT NOT NULL DEFAULT 0,
  PID BIT NOT NULL DEFAULT 0,
  defaultdb VARCHAR(255) COLLATE NOCASE,
  defaultbk VARCHAR(255) COLLATE NOCASE,
  SelectFolder BIT NOT NULL DEFAULT 0
);
