-- The abstract id counter: the last abstract id handed out.
CREATE TABLE ABSBASEID (
  BASEID INTEGER NOT NULL DEFAULT 0
);
