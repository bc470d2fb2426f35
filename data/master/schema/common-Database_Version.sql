-- Present in every database of the program: its schema version and, in the
-- master, the language (1033 English, 1034 Spanish), the compaction at
-- opening, and the lowest versions of the staging and NAACCR conversion
-- libraries the program is configured for (Null: no check).
CREATE TABLE Database_Version (
  database_version VARCHAR(10) COLLATE NOCASE,
  LANGINDEX SMALLINT,
  COMPACT BIT NOT NULL DEFAULT 0,
  SuppressInit BIT NOT NULL DEFAULT 0,
  csversion VARCHAR(10) COLLATE NOCASE,
  naaccrconversionversion VARCHAR(16) COLLATE NOCASE
);
