-- The field layout of the registry query files (records of 110 characters):
-- one row per field in record order. The registry query import makes one
-- column of REGISTRYQUERY per row: "N" a whole number, "S" text, "D" a date.
CREATE TABLE RQSV1 (
  FieldName VARCHAR(50) COLLATE NOCASE,
  ColumnStart SMALLINT,
  FieldLength SMALLINT,
  datatype VARCHAR(1) COLLATE NOCASE,
  idx SMALLINT
);
