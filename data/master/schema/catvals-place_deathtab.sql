-- Codes of the place of death (item 1940).
CREATE TABLE "place_deathtab" (
  value VARCHAR(15) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE,
  preferred BIT NOT NULL DEFAULT 0
);
