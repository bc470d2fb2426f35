-- Present in every database of the program: its schema version and, in the
-- master, the language and the compaction setting.
CREATE TABLE Database_Version (
  database_version VARCHAR(10) COLLATE NOCASE,
  LANGINDEX SMALLINT,
  COMPACT BIT NOT NULL DEFAULT 0,
  SuppressInit BIT NOT NULL DEFAULT 0
);
