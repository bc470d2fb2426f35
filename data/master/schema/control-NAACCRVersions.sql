-- One row per record version code: the lengths of the three record types
-- and the columns of the record version, the record type and the first
-- project flag in a NAACCR record.
CREATE TABLE "NAACCR Versions" (
  VersionID VARCHAR(1) NOT NULL PRIMARY KEY COLLATE NOCASE,
  LenAbstract SMALLINT NOT NULL,
  LenIncidence SMALLINT NOT NULL,
  LenConfidential SMALLINT NOT NULL,
  ColVersionID SMALLINT NOT NULL,
  ColRecType SMALLINT NOT NULL,
  ColProjects SMALLINT NOT NULL
);
