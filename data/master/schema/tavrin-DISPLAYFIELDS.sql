-- The fields of a display type, one row each: the section heading it stands
-- under (upper case; Null or empty for none), its NAACCR item number, its
-- position from 1 upward, its protected and invisible marks (-1 / 0) and the
-- default value an empty field takes (Null for none).
CREATE TABLE DISPLAYFIELDS (
  displayid SMALLINT NOT NULL,
  Sectionname VARCHAR(50) COLLATE NOCASE,
  NAACCR_item_no SMALLINT NOT NULL,
  fieldsequence SMALLINT NOT NULL,
  Protected BIT NOT NULL DEFAULT 0,
  Invisible BIT NOT NULL DEFAULT 0,
  defaultval VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX DISPLAYFIELDS_Sequence ON DISPLAYFIELDS (displayid, fieldsequence);
