-- The field map of the upgrade: a column of the master's structure
-- (ctable_name.cfield_name) that takes its value from a column of the
-- database being upgraded (ptable_name.pfield_name), where the names differ.
-- Columns of the same name need no row. format is kept, not used.
CREATE TABLE tblChild (
  ptable_name VARCHAR(64) COLLATE NOCASE NOT NULL,
  pfield_name VARCHAR(64) COLLATE NOCASE NOT NULL,
  ctable_name VARCHAR(64) COLLATE NOCASE NOT NULL,
  cfield_name VARCHAR(64) COLLATE NOCASE NOT NULL,
  format VARCHAR(64) COLLATE NOCASE
);
