#pragma once
#include <QString>

// The language of every text lookup: 1033 English or 1034 Spanish.
extern int TextLanguage;

// Loads the text table on its first call; later calls do nothing.
void InitTextTable();
// The text of a number in TextLanguage.
QString TextByNumber(int number);

class MlStringTable;
// The one text table of the program (loaded by InitTextTable).
const MlStringTable &TextTable();
