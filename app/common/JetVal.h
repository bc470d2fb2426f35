#pragma once
// The classic database's Val: the number at the start of a text. Medical
// record numbers are matched by it, so "00123", "123" and " 123 " are one
// number, whichever way the registrar typed them.

#include "Connection.h"

#include <QString>

// Blanks, tabs and line feeds anywhere are ignored; then an optional sign,
// digits with at most one decimal point and an exponent (E or D), or a
// hexadecimal (&H) or octal (&O) whole number, read up to the first
// character that does not fit. No leading number gives 0.
double JetVal(const QString &text);

// Registers VAL(x) on the connection: Null for Null, a number as it is,
// a text read by JetVal. Registering it again is harmless. Throws DbError
// when SQLite refuses.
void RegisterValFunction(const db::Connection &connection);
