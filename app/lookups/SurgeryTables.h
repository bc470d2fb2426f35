#pragma once
// The site-specific surgery table that applies to a tumour, named from its
// primary site (item 400, "C" and three digits) and ICD-O-3 histology (item
// 522, four digits) as stored: compared as text, exactly, ends included.

#include <QString>

// The table name (Surgery_BREAST, ...), or "" when no table applies.
QString SurgeryTableForSite(const QString &site, const QString &histology);
