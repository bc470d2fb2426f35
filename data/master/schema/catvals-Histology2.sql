-- ICD-O-2 histologies with their behaviour code: the preferred term (preferred
-- -1) and its synonyms.
CREATE TABLE "Histology2" (
  value VARCHAR(15) COLLATE NOCASE,
  strHistologyBehaviour VARCHAR(1) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE,
  HelpID VARCHAR(10),
  preferred BIT NOT NULL DEFAULT 0
);
CREATE INDEX Histology2_value ON Histology2 (value);
