-- The export types of the delimited export: one row per item of a type,
-- numbered from 1 within it (Seq); Field is the item's NAACCR number. A type
-- exists while it has rows.
CREATE TABLE ExtractFields (
  ExtractID INTEGER NOT NULL,
  Seq INTEGER NOT NULL,
  Field INTEGER NOT NULL,
  PRIMARY KEY (ExtractID, Seq)
);
