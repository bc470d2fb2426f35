-- The print work table: one row per printed field of an abstract, written
-- by the print builders and read by the abstract print report, which groups
-- the rows by Num and Section and keeps them in the order of PrtFileID (the
-- order in which they were added). Emptied at the start of every print.
--   Num       running group number of a run of rows under one section
--   Name      the abstract's name; AbsRefID its id right-aligned in 10
--   RepHosp   the reporting facility zero-filled to 15 and its label
--   Label     the field's name followed by ": "; Value the value and its label
CREATE TABLE PrtFile (
  PrtFileID INTEGER PRIMARY KEY,
  Num INTEGER NOT NULL DEFAULT 0,
  Section VARCHAR(255) COLLATE NOCASE,
  Name VARCHAR(80) COLLATE NOCASE,
  AbsRefID VARCHAR(20) COLLATE NOCASE,
  RepHosp VARCHAR(255) COLLATE NOCASE,
  Label VARCHAR(255) COLLATE NOCASE,
  Value TEXT COLLATE NOCASE
);
