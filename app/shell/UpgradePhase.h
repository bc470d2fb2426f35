#pragma once
#include <QString>
#include <QtGlobal>

// The last phase of OpenDatabases: every database whose schema version is
// below the master copy's is upgraded, code values first, then control,
// then abstracts; the abstracts are converted to the master's NAACCR version
// when the control database carried an older one; an abstracts database
// without DBOption gets it; Null NAMEX and COMPLETED values are filled.
// Any failure shows one message and ends the program (ProgramEnd).
void RunUpgradePhase();

// A version text as a decimal number: its longest leading part that reads
// as a number, 0 when there is none ("2.10" is 2.1, "-1" is -1).
double LeadingNumber(const QString &text);
// A NAACCR version text as a 16-bit whole number; raises db::DbError (type
// mismatch) for a text that is not one.
qint16 VersionNumber(const QString &text);
