/*
 * Holds the single text table and looks texts up in whatever TextLanguage is at the time of the
 * call.
 */
#include "MlStringModule.h"

#include "MlStringTable.h"

int TextLanguage = MlStringTable::English;

namespace {
MlStringTable &table()
{
    static MlStringTable instance;
    return instance;
}
bool loaded = false;
} // namespace

void InitTextTable()
{
    if (loaded)
        return;
    table().LoadFromInstance();
    // Set after the load, so a load that throws is tried again.
    loaded = true;
}

QString TextByNumber(int number)
{
    return table().GetString(number, TextLanguage);
}

const MlStringTable &TextTable()
{
    return table();
}
