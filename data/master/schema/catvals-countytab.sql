-- Counties by state: the FIPS county codes of every state and territory, and the
-- special codes of items 90 and 1840 (state "*", offered with every state).
CREATE TABLE "countytab" (
  countystate VARCHAR(2) COLLATE NOCASE,
  countynum VARCHAR(3) COLLATE NOCASE,
  countyname VARCHAR(100) COLLATE NOCASE
);
