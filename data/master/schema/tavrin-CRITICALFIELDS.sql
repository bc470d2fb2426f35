-- The critical fields of each project: items that must hold a value before
-- an abstract of the project counts as complete.
CREATE TABLE CRITICALFIELDS (
  PROJECTID SMALLINT NOT NULL,
  NAACCR_Item_No INTEGER NOT NULL,
  PRIMARY KEY (PROJECTID, NAACCR_Item_No)
);
