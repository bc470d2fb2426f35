-- Hospital codes; filled by the hospital-code import, shipped empty.
CREATE TABLE "HOSPCODES" (
  value VARCHAR(10) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE
);
