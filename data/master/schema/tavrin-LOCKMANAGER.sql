-- Table locks shared by the programs of the family: one row per lockable
-- group of tables, by its three-character code. LOCKSTATUS is "L" (locked
-- by USERID) or "U" (unlocked, USERID empty). Rows are made by the
-- administration of the programs that use the locks.
CREATE TABLE LOCKMANAGER (
  TABLENAME VARCHAR(3) NOT NULL PRIMARY KEY COLLATE NOCASE,
  LOCKSTATUS VARCHAR(1) NOT NULL DEFAULT 'U' COLLATE NOCASE,
  USERID VARCHAR(3) COLLATE NOCASE
);
