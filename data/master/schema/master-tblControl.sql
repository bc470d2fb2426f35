-- Drives the creation and the upgrade of the three databases: one row per
-- table operation. database_name is the short name (Tavrin, Catvals,
-- Control); action COPY takes the table from the master (parameter Y: the
-- master's rows replace the database's on upgrade, N: the database's rows
-- are migrated into the master's structure) and RENAME renames table_name to
-- parameter. Every table of a tavrin-, catvals-, control- or common- schema
-- file needs its COPY row (checked by the shell database tests).
CREATE TABLE tblControl (
  database_name VARCHAR(20) COLLATE NOCASE NOT NULL,
  table_name VARCHAR(64) COLLATE NOCASE NOT NULL,
  action VARCHAR(10) COLLATE NOCASE NOT NULL,
  parameter VARCHAR(64) COLLATE NOCASE
);
