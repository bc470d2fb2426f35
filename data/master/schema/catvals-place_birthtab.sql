-- Codes of the place of birth (item 250).
CREATE TABLE "place_birthtab" (
  value VARCHAR(15) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE,
  preferred BIT NOT NULL DEFAULT 0
);
