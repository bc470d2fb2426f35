-- The program's users: a three-character id, the name shown in lists and
-- lock messages, and the stored password form (a salted hash).
CREATE TABLE USERS (
  USERID VARCHAR(3) NOT NULL PRIMARY KEY COLLATE NOCASE,
  NAME VARCHAR(25) COLLATE NOCASE,
  PASSWORD VARCHAR(255)
);
