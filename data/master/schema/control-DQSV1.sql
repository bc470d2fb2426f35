-- The field layout of the doctor query files (records of 286 characters):
-- one row per field in record order, each naming its column of DOCTORQUERY:
-- "N" a number (kept as exact decimal text), "S" text.
CREATE TABLE DQSV1 (
  FieldName VARCHAR(50) COLLATE NOCASE,
  ColumnStart SMALLINT,
  FieldLength SMALLINT,
  datatype VARCHAR(1) COLLATE NOCASE,
  idx SMALLINT
);
