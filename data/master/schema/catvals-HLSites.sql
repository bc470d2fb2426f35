-- Primary sites (ICD-O-3 topography) for the primary-site lookup and labels.
CREATE TABLE "HLSites" (
  value VARCHAR(15) COLLATE NOCASE,
  label VARCHAR(255) COLLATE NOCASE,
  HelpID VARCHAR(10),
  preferred BIT NOT NULL DEFAULT 0
);
CREATE INDEX HLSites_value ON HLSites (value);
