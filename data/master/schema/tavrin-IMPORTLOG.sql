-- One row per NAACCR import: the file, its record count, the abstracts
-- created and the voided records skipped, who imported it and when (ISO
-- date), and the import's list, one line "record n: ..." each: a record not
-- imported and why, a control byte stored as a blank, a possible duplicate.
CREATE TABLE IMPORTLOG (
  IMPORTID INTEGER PRIMARY KEY AUTOINCREMENT,
  FILENAME VARCHAR(255) COLLATE NOCASE,
  ABSCOUNT INTEGER NOT NULL DEFAULT 0,
  ABSIMPORTED INTEGER NOT NULL DEFAULT 0,
  ABSVOIDED INTEGER NOT NULL DEFAULT 0,
  AUTHID VARCHAR(3) COLLATE NOCASE,
  DATEIMPORTED VARCHAR(19) COLLATE NOCASE,
  REJECTED TEXT COLLATE NOCASE
);
