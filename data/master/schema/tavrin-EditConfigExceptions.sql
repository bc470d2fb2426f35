-- The edits a configuration treats differently from its edit set: one row
-- per edit (its name blank-padded to 50 characters, as the edit list holds
-- it) with the option flags that make its option word. The rows belong to
-- the Preferences row whose configid they carry.
CREATE TABLE EditConfigExceptions (
  ConfigID INTEGER NOT NULL,
  EditName VARCHAR(50) NOT NULL,
  noskip BIT NOT NULL DEFAULT 0,
  suppress BIT NOT NULL DEFAULT 0,
  SkipEmpty BIT NOT NULL DEFAULT 0,
  SkipFail BIT NOT NULL DEFAULT 0,
  SuppressWarn BIT NOT NULL DEFAULT 0
);
CREATE INDEX EditConfigExceptions_ConfigID ON EditConfigExceptions (ConfigID);
