// The date built-ins: dayinterval, monthinterval, yearinterval, daydiff,
// monthdiff, yeardiff, datecmp, valid_date, date_day, date_month and
// date_year, all served by VRi_DateBuiltin with an operation number, which
// reads the argument list and hands the dates to DateValues.
#pragma once

#include <cstdint>
#include <functional>

#include "BuiltinTable.h"
#include "store/FieldText.h"

namespace vetra {

struct DateCallParts {
    FieldText& fieldText;               // the date-part flag and last date form of field reads
    std::function<int32_t()> today;     // the engine's today, YYYYMMDD
    int32_t& lastDateCheck;             // reason code of the last validity test
};

void registerDateCalls(BuiltinTable& table, DateCallParts parts);

}  // namespace vetra
