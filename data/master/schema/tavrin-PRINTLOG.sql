-- One row for each print run over a range of abstracts: the day it ran
-- (ISO YYYY-MM-DD), how many abstracts it formatted, the user who ran it
-- and the ids of those abstracts, each as "[id] ".
CREATE TABLE PRINTLOG (
  PrintLogID INTEGER PRIMARY KEY,
  DATEPRINTED VARCHAR(19) COLLATE NOCASE,
  ABSCOUNT INTEGER NOT NULL DEFAULT 0,
  AUTHID VARCHAR(3) COLLATE NOCASE,
  REGIDS TEXT COLLATE NOCASE
);
