-- The display types: named selections of layout fields for the entry
-- screen. DisplayID 9999 is the built-in all-fields type ("ALL FIELDS"): it
-- has no DISPLAYFIELDS rows and is never listed from this table. Other types
-- take ids from 1 upward. Names are kept unique and upper case by the
-- display-type editor.
CREATE TABLE DisplayTypes (
  DisplayID SMALLINT NOT NULL PRIMARY KEY,
  DisplayName VARCHAR(15) COLLATE NOCASE
);
