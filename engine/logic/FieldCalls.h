// The field and record built-ins: getfield, putfield, copyrecord, empty and
// recordempty. Fields are named by local number and found in the field table
// of the bound record layouts; writes go through the field writer and mark
// the layout written ("_BUFDIRTY[n]" holds "Y").
#pragma once

#include "BuiltinTable.h"
#include "store/AppVariables.h"
#include "store/FieldText.h"
#include "store/FieldWriter.h"
#include "store/RecordLayouts.h"

namespace vetra {

struct FieldCallParts {
    FieldText& fieldText;
    FieldWriter& writer;
    RecordLayouts& layouts;
    AppVariables& variables;
};

void registerFieldCalls(BuiltinTable& table, FieldCallParts parts);

}  // namespace vetra
