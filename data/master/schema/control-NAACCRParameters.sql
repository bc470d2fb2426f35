-- One row per NAACCR version; the row marked Current is the version in use.
-- NAACCRVersion is the record version code of column 19 ("A" for version
-- 10, "B" for version 11); ControlTableName names the layout control table
-- of the version, NAACCRDATAEXCHG and NAACCRGLOBALVALUES the validation
-- engine's record layouts, NAACCRMetaFile the metafile in the Vetra folder.
CREATE TABLE NAACCRParameters (
  "Current" BIT NOT NULL DEFAULT 0,
  iNAACCRVersion INTEGER NOT NULL,
  NAACCRVersion VARCHAR(1) NOT NULL COLLATE NOCASE,
  ControlTableName VARCHAR(64) NOT NULL COLLATE NOCASE,
  NAACCRDATAEXCHG VARCHAR(64) NOT NULL COLLATE NOCASE,
  NAACCRGLOBALVALUES VARCHAR(64) NOT NULL COLLATE NOCASE,
  NAACCRMetaFile VARCHAR(64) NOT NULL COLLATE NOCASE,
  StopUpgrade BIT NOT NULL DEFAULT 0,
  PRIMARY KEY (iNAACCRVersion)
);
