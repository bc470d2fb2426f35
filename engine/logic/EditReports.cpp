/*
 * Turns edit outcomes and raised numbers into flag changes and messages. The flag is changed
 * before the message is added. Raised errors use a copy of the running edit's record, so that
 * record keeps its own number.
 */
#include "EditReports.h"

namespace vetra {

MessageRecord EditReports::currentRecordCopy() const {
    const MessageRecord* record = run_.record();
    return record != nullptr ? *record : MessageRecord{};
}

int32_t EditReports::VRi_ReportEditMessage(int32_t outcome, MessageRecord& record) {
    // With override 40 and record number 12, flag 40 is counted and the message carries 40.
    const int32_t number = override_ > 0 ? override_ : record.messageNumber;
    flags_.VRi_IncrementFlag(number);
    VRi_AddBuiltMessage(record, outcome, number);
    return 0;
}

void EditReports::VRi_RaiseError(int32_t n) {
    const int32_t saved = override_;
    override_ = 0;
    try {
        flags_.VRi_SetFlag(n, 1);
        MessageRecord copy = currentRecordCopy();
        copy.messageNumber = n;
        VRi_AddBuiltMessage(copy, messagekind::kError, n);
    } catch (...) {
        // Restored here too, so a failed raise doesn't lose the caller's override.
        override_ = saved;
        throw;
    }
    override_ = saved;
}

int32_t EditReports::VRi_DefaultRaiseErrors(const int32_t numbers[5]) {
    for (int i = 0; i < 5 && numbers[i] != 0; ++i) VRi_RaiseError(numbers[i]);
    return 0;
}

int32_t EditReports::VRi_DefaultAnyFlagSet(const int32_t numbers[5]) {
    for (int i = 0; i < 5 && numbers[i] != 0; ++i) {
        int32_t value = 0;
        flags_.VRi_CheckFlag(&value, numbers[i]);
        if (value != 0) return 1;
    }
    return 0;
}

}  // namespace vetra
