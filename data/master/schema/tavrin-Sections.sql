-- The section headings display types can use: trimmed, upper case, at most
-- 50 characters; NUMBER travels as the heading's item data in the lists.
CREATE TABLE Sections (
  SECTIONNAME VARCHAR(50) COLLATE NOCASE NOT NULL,
  NUMBER INTEGER
);
