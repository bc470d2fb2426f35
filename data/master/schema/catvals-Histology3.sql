-- ICD-O-3 histologies with their behaviour code: preferred (-1) and alternate
-- terms; terms tagged for diagnosis years after 2009 are left out.
CREATE TABLE "Histology3" (
  value VARCHAR(15) COLLATE NOCASE,
  strHistologyBehaviour VARCHAR(1) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE,
  HelpID VARCHAR(10),
  preferred BIT NOT NULL DEFAULT 0
);
CREATE INDEX Histology3_value ON Histology3 (value);
