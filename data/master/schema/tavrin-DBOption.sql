-- The folder settings of the abstracts database, one row: the default data
-- and backup folders (Null: the data folder), whether to ask for the data
-- folder at every start, and the main window's title (Null: the program's name).
CREATE TABLE DBOption (
  defaultdb VARCHAR(255) COLLATE NOCASE,
  defaultbk VARCHAR(255) COLLATE NOCASE,
  SelectFolder BIT NOT NULL DEFAULT 0,
  Titlebar VARCHAR(100) COLLATE NOCASE
);
