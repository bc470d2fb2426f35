#pragma once
// Version texts of the databases read as numbers, as the upgrade compares them.

#include <QString>
#include <QtGlobal>

// A version text as a decimal number: its longest leading part that reads
// as a number, 0 when there is none ("2.10" is 2.1, "-1" is -1).
double LeadingNumber(const QString &text);
// A NAACCR version text as a 16-bit whole number; raises db::DbError (type
// mismatch) for a text that is not one.
qint16 VersionNumber(const QString &text);
