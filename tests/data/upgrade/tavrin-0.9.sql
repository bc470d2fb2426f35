-- TAVRIN.MDB as an older version (0.9) of the program left it: fewer
-- columns in the abstract tables, the county at diagnosis under its older
-- name CountyDX (mapped to CountyAtDX by the field map of the test), a
-- column dropped since (OldFlag), Nulls where the current structure has
-- defaults, no DBOption, no patient or tumour tables, and a table of its
-- own (LocalNotes) that the master does not list.
CREATE TABLE Database_Version (database_version VARCHAR(10), LANGINDEX SMALLINT, COMPACT BIT);
INSERT INTO Database_Version VALUES ('0.9', 1033, 0);

CREATE TABLE Abstracts (
  AbsRefID INTEGER NOT NULL PRIMARY KEY,
  NameX VARCHAR(80),
  Completed SMALLINT,
  DateCreated VARCHAR(19),
  Project1 SMALLINT,
  Project2 SMALLINT,
  LastName VARCHAR(25),
  FirstName VARCHAR(14),
  MiddleName VARCHAR(14),
  SOCSEC VARCHAR(9),
  CountyDX VARCHAR(3),
  Remarks TEXT,
  OldFlag VARCHAR(1)
);
INSERT INTO Abstracts VALUES (1, 'Smith,Ann,B', 1, '2006-03-01', -1, 0, 'Smith', 'Ann', 'B', '123456789', '001', 'first abstract', 'Y');
INSERT INTO Abstracts VALUES (2, NULL, NULL, '2006-04-02', 0, -1, 'Jones', 'Bob', NULL, '987654321', '013', NULL, 'N');
INSERT INTO Abstracts VALUES (7, 'Lee,Kim,', 0, '2007-01-15', 0, 0, 'Lee', 'Kim', '', NULL, NULL, 'third, with a comma', NULL);

CREATE TABLE Abstracts_2 (AbsRefID INTEGER NOT NULL PRIMARY KEY, NAACCRRecVer VARCHAR(1), SeerSummaryStage2000 VARCHAR(1), EODTumorSize VARCHAR(3));
-- Version 11 abstracts (record version B) in tables of an older schema.
INSERT INTO Abstracts_2 VALUES (1, 'B', '2', '015'), (2, 'B', NULL, '999'), (7, 'B', '1', '000');

CREATE TABLE Abstracts_3 (AbsRefID INTEGER NOT NULL PRIMARY KEY, DateFacUpdated VARCHAR(19), OverRideSSNodesPos VARCHAR(1));
INSERT INTO Abstracts_3 VALUES (1, '20060301', '1'), (2, NULL, NULL), (7, '20070115', '');

CREATE TABLE Preferences (
  configid INTEGER PRIMARY KEY,
  ConfigName VARCHAR(50),
  TVDefault BIT,
  DisplayName VARCHAR(15),
  EditSetName VARCHAR(50),
  CSCalculation SMALLINT,
  defaultdb VARCHAR(255),
  defaultbk VARCHAR(255),
  SelectFolder BIT
);
INSERT INTO Preferences VALUES (1, 'Clinic', -1, 'FULL', 'Clinic edits', 4, '/data/tavrin', '/data/backups', 0);
INSERT INTO Preferences VALUES (2, 'Research', 0, 'SHORT', 'All edits', 0, NULL, NULL, 0);

CREATE TABLE ABSBASEID (BASEID INTEGER);
INSERT INTO ABSBASEID VALUES (7);

CREATE TABLE LocalNotes (Note VARCHAR(100));
INSERT INTO LocalNotes VALUES ('kept as it is');
