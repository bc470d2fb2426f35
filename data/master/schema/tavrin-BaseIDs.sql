-- Named counters: BaseID is the last value handed out for BaseIDName.
-- Locked is kept for the programs of the family; the counter itself is one
-- atomic increment and does not need it.
CREATE TABLE BaseIDs (
  BaseIDName VARCHAR(50) NOT NULL PRIMARY KEY COLLATE NOCASE,
  BaseID INTEGER NOT NULL DEFAULT 0,
  Locked BIT NOT NULL DEFAULT 0
);
