// The edit language's date, pattern and code-list routines over any values a
// metafile or a record can bring: date texts, stored date fields of every
// form, date arithmetic on any integers, patterns matched against texts and
// inlist lists tested against values (each read on every call and prepared
// once).
#include "logic/DateBuiltins.h"
#include "logic/DateValues.h"
#include "logic/PatternMatch.h"
#include "logic/StringBuiltins.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vetra;
    FuzzedDataProvider in(data, size);
    const int32_t date1 = in.ConsumeIntegral<int32_t>();
    const int32_t date2 = in.ConsumeIntegral<int32_t>();
    const int32_t mode = in.ConsumeIntegral<int32_t>();
    const int32_t minimum = in.ConsumeIntegral<int32_t>();
    const int32_t maximum = in.ConsumeIntegral<int32_t>();
    const char form = in.ConsumeIntegral<char>();
    DateCheckInput check;
    check.datePartFlag = in.ConsumeIntegral<int32_t>();
    check.lastDateForm = in.ConsumeIntegral<char>();
    check.today = in.ConsumeIntegral<int32_t>();
    const std::string first = in.ConsumeRandomLengthString(120);
    const std::string second = in.ConsumeRandomLengthString(120);

    VRi_ValidDate(date1, check);
    VRi_DayDiff(date1, date2, mode);
    VRi_MonthDiff(date1, date2, mode);
    VRi_YearDiff(date1, date2, mode);
    VRi_DayInterval(date1, date2, minimum, maximum, mode);
    VRi_MonthInterval(date1, date2, minimum, maximum, mode);
    VRi_YearInterval(date1, date2, minimum, maximum, mode);
    DateParts earlier = VRi_SplitDate(date1), later = VRi_SplitDate(date2);
    VRi_FillDateParts(earlier, later, mode);
    VRi_DateCompare(date1, date2);

    dateFromLiteral(first);
    generalizeFieldDate(form, first);
    generalizeTextDate(second.substr(0, 2), first);

    const int32_t matched = VRi_MatchPattern(first, second);
    if (matched != 0 && matched != 1) std::abort();
    // A pattern prepared once, as a literal pattern of the logic is, answers the same.
    if (PreparedPattern(first).match(second) != matched) std::abort();
    // A list split once, as a literal list of the logic is, answers the same.
    const InlistItems list(first);
    if (list.contains(second) != VRi_Inlist(second, first.substr(0, 79))) std::abort();
    if (inlistOf(second, list) != inlistOf(second, first, {})) std::abort();
    return 0;
}
