// The validity tests of the dates that are not the usual date (a part of
// 99, 9999 or 0, a day past the month's end, a year out of range), kept by
// their date, form and today: the edits of a record test the same few date
// fields again and again, and such a date costs a walk through every rule.
// The usual date is answered first, with no memo (UsualDates).
#pragma once

#include <array>
#include <cstdint>

#include "DateValues.h"

namespace vetra {

class DateCheckMemo {
public:
    // VRi_ValidDate's answer, the same for every input.
    DateCheck check(int32_t date, const DateCheckInput& input) {
        if (usual_.holds(date, input)) return DateCheck{};
        // A date-part flag is the answer itself: nothing to keep.
        if (input.datePartFlag != 0) return VRi_ValidDate(date, input);
        Entry& e = entries_[slotOf(date)];
        if (e.kept && e.date == date && e.today == input.today && e.form == input.lastDateForm) return e.check;
        return keep(e, date, input);
    }

private:
    struct Entry;
    [[gnu::noinline]] static DateCheck keep(Entry& e, int32_t date, const DateCheckInput& input) {
        e.check = VRi_ValidDate(date, input);
        e.date = date;
        e.today = input.today;
        e.form = input.lastDateForm;
        e.kept = true;
        return e.check;
    }
    static constexpr int kBits = 6;
    static uint32_t slotOf(int32_t date) { return (uint32_t(date) * 0x9E3779B1u) >> (32 - kBits); }
    struct Entry {
        int32_t date = 0;
        int32_t today = 0;
        char form = ' ';
        bool kept = false;
        DateCheck check;
    };
    std::array<Entry, std::size_t(1) << kBits> entries_{};
    UsualDates usual_;
};

}  // namespace vetra
