-- Counties by state; no public list fits, so it ships empty.
CREATE TABLE "countytab" (
  countystate VARCHAR(2) COLLATE NOCASE,
  countynum VARCHAR(3) COLLATE NOCASE,
  countyname VARCHAR(100) COLLATE NOCASE
);
