// What the engine keeps about edit runs: the message record of the edit now
// running (the message built-ins read and copy it), the edit run last (its
// error and warning counts take the messages), the set of the last run, the
// suppress-warnings switch, the current edit name, and the counts and date
// check that messages show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vetra {

struct EditEntry;

// The number and fields a message text is built from.
struct MessageRecord {
    static constexpr int kFieldCount = 99;
    int32_t messageNumber = 0;
    std::array<int32_t, kFieldCount> fields{};  // local numbers; 0 for none
    int32_t dateErrorKind = 0;
};

// The edit name that %E shows: a name of its own, or, while a run goes
// through the edits of a set, the name of the edit running, which its set
// holds (a run reads it there instead of copying every edit's name).
class EditName {
public:
    EditName& operator=(std::string_view name) {
        own_.assign(name);
        borrowed_ = nullptr;
        return *this;
    }
    // Shows `name` until the next assignment or settle(); the caller keeps
    // it alive meanwhile.
    void borrow(const std::string& name) { borrowed_ = &name; }
    // Takes a borrowed name as its own (at the end of a run, also when it
    // fails: without room for the copy the name is left empty, never
    // pointing into a set that may go).
    void settle() noexcept {
        if (borrowed_ == nullptr) return;
        try {
            own_ = *borrowed_;
        } catch (...) {
            own_.clear();
        }
        borrowed_ = nullptr;
    }
    const std::string& str() const { return borrowed_ != nullptr ? *borrowed_ : own_; }
    bool operator==(std::string_view other) const { return str() == other; }

private:
    std::string own_;
    const std::string* borrowed_ = nullptr;
};

// Fills the runner's record from an edit's entry, for a run that left it
// to be filled when first read (EditRunner).
class RecordFiller {
public:
    virtual void fillRecord(const EditEntry& edit) = 0;

protected:
    ~RecordFiller() = default;
};

struct RunState {
    // The record of the edit now running; nullptr outside an edit (and for
    // an edit run by name). Read it through record(): most batch runs leave
    // it to be filled when it is read.
    MessageRecord* currentRecord = nullptr;
    MessageRecord* record() {
        if (currentRecord != nullptr) fillRecord();
        return currentRecord;
    }
    // The edit whose entry the runner's record is still to be filled from
    // (nullptr when it is filled), and the runner that fills it.
    const EditEntry* unfilled = nullptr;
    RecordFiller* filler = nullptr;
    void fillRecord() {
        if (unfilled == nullptr) return;
        const EditEntry& edit = *unfilled;
        unfilled = nullptr;
        filler->fillRecord(edit);
    }
    // The edit run last (set handle and index in it); it stays current after
    // the run. Set 0: no edit has run since the metafile was opened.
    int32_t currentSet = 0;
    int32_t currentEditIndex = 0;
    // The set of the last batch or single-field run.
    int32_t lastRunSet = 0;
    // 1 while the running edit's warnings are suppressed (run flag or option 0x80).
    int32_t suppressWarnings = 0;
    // Name of the edit now running or read last (%E of messages).
    EditName currentEditName;
    // Errors and warnings added while no edit had run yet (%K shows the first).
    int32_t outsideErrorCount = 0;
    int32_t outsideWarningCount = 0;
    // Reason code of the last date validity test (%D of messages): 0, 1, 2,
    // 4, 8, 16, 32, 64, 128, 256, 512, 1024 or 2147483647.
    int32_t dateErrorKind = 0;
};

}  // namespace vetra
