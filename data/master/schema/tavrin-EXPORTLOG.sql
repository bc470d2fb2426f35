-- One row per completed export: the day it ran (ISO YYYY-MM-DD), whether
-- the abstracts were marked (1) or not (0), the digits of the selection's
-- criteria, how many abstracts the file holds, the user who wrote it, the
-- file's full path, the ids of its abstracts in file order, each as
-- "[id] ", and the query that lists them again for the transmittal report.
CREATE TABLE EXPORTLOG (
  OFFLOADID INTEGER PRIMARY KEY AUTOINCREMENT,
  DATEEXPORTED VARCHAR(19) COLLATE NOCASE,
  MARKED INTEGER NOT NULL DEFAULT 0,
  TYPE VARCHAR(20) COLLATE NOCASE,
  ABSCOUNT INTEGER NOT NULL DEFAULT 0,
  AUTHID VARCHAR(3) COLLATE NOCASE,
  FILENAME VARCHAR(255) COLLATE NOCASE,
  REGIDS TEXT COLLATE NOCASE,
  SQLTEXT TEXT COLLATE NOCASE
);
