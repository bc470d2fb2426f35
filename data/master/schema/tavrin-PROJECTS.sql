-- The projects an abstract can be assigned to: project n is the abstract
-- column PROJECTn (1 to 20).
CREATE TABLE PROJECTS (
  PROJECTID SMALLINT NOT NULL PRIMARY KEY,
  PROJECTNAME VARCHAR(50) COLLATE NOCASE
);
