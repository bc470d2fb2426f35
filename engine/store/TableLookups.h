// Finding records of the metafile's tables by key: through a tag of the
// table's compact index, or by reading the records in order and comparing a
// field, a column range or the text before a delimiter. Each name asked for
// (TABLE.EXT or TABLE.EXT.TAG) is resolved once into a target: the table's
// own copy with its fields, the tag and the value buffers the edit logic
// reads, kept while the metafile is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CompactIndex.h"
#include "EngineErrors.h"
#include "MetaTables.h"
#include "RecentAnswers.h"
#include "SeekAnswers.h"

namespace vetra {

class TableLookups {
public:
    TableLookups(EngineErrors& errors, MetaTables& tables, CompactIndex& index);

    // 1 when a record of table (TABLE.EXT or TABLE.EXT.TAG) has the key (its
    // text, without the deletion flag and trailing blanks, into out), else 0.
    // n and m choose the compared columns; a negative m is a delimiter's code.
    int32_t VRi_StrLookUp(std::string_view key, const std::string& name, int32_t n, int32_t m,
                          std::string* out, int32_t mode, int32_t tableOpenMode = 0) {
        return strLookUp(target(name), key, n, m, out, mode, tableOpenMode);
    }
    // The file offset of the record (the byte after its deletion flag) that
    // the tag gives for the key; -1 when the name has no tag or the tag no
    // such key; 0 when the table is not in the metafile or has no index.
    int64_t VRi_IdxLookUp(std::string_view key, const std::string& name, int32_t mode) {
        if (name.size() > kMaxIndexName) return idxLookUp(target(name.substr(0, kMaxIndexName)), key, mode);
        return idxLookUp(target(name), key, mode);
    }
    int64_t VRi_RecordPosByKey(std::string_view key, const std::string& name) {
        return VRi_IdxLookUp(key, name, CompactIndex::kExact);
    }

    // The target of a name as asked (the name is used as given: callers
    // upper-case it). Resolved on the first asking, then found again.
    int32_t target(const std::string& name);
    // Names of VRi_IdxLookUp are cut to this length first.
    static constexpr std::size_t kMaxIndexName = 30;
    // Targets last until this changes: a caller keeping a target number
    // keeps the epoch beside it. Epochs are never given twice, by any
    // metafile.
    uint64_t epoch() const { return epoch_; }
    // The lookups of a resolved target, as the by-name ones above.
    int32_t strLookUp(int32_t target, std::string_view key, int32_t n, int32_t m, std::string* out,
                      int32_t mode, int32_t tableOpenMode = 0) {
        if (out == nullptr) {
            const int32_t answered = keptLookUp(target, key, mode, tableOpenMode);
            if (answered >= 0) return answered;
        }
        return seekOrReadLookUp(target, key, n, m, out, mode, tableOpenMode);
    }
    // strLookUp (without the record's text) of an indexed table whose seek
    // for the key was answered before (with its record's values, when it
    // found one) and whose value buffers are still in place: no seek and no
    // record read. -1, having done nothing, when it cannot answer so.
    // Fails only as strLookUp would, while declaring the table's fields.
    // Kept out of its callers' code, which would only grow around it.
    [[gnu::noinline]] int32_t keptLookUp(int32_t target, std::string_view key, int32_t mode, int32_t tableOpenMode) {
        return keptLookUp(target, key, mode, tableOpenMode, [this](KeptBuffers& kept) {
            return tables_.declareBlockAgain(kept);
        });
    }
    // The same with `again` (bool(KeptBuffers&)) making the fields' block
    // again as the tables' block hook would (see MetaTables::declareKeptAgain).
    template <class Again>
    [[gnu::always_inline]] inline int32_t keptLookUp(int32_t target, std::string_view key, int32_t mode,
                                                      int32_t tableOpenMode, Again&& again);
    // Off, every lookup goes the way of a first one (tests compare both).
    void setKeptLookUps(bool on) { keptLookUps_ = on; }
    // strLookUp when keptLookUp cannot answer: the index searched, or the
    // records read in order.
    int32_t seekOrReadLookUp(int32_t target, std::string_view key, int32_t n, int32_t m, std::string* out,
                             int32_t mode, int32_t tableOpenMode);
    int64_t idxLookUp(int32_t target, std::string_view key, int32_t mode);

    // Index seeks answered so far are kept up to this many (all targets
    // together); when full the answers start again.
    static constexpr std::size_t kMaxSeekAnswers = 16384;
    // An answer that found its record keeps the values the record gave the
    // value buffers, up to this many bytes for all answers together.
    static constexpr std::size_t kMaxRowImageBytes = std::size_t(4) << 20;
    // Names resolved are kept up to this many; when full all are resolved
    // again (and the epoch changes).
    static constexpr std::size_t kMaxTargets = 1024;

private:
    struct Target {
        std::string tableName, tag;  // TABLE.EXT and TAG
        bool hasTag = false;
        // The lookups' own copy of the table: its position and value buffers
        // are theirs alone; nullptr when the name gives no table.
        std::unique_ptr<OpenTable> table;
        int32_t keyField = -1;          // the field the tag names, for reading in order
        KeptBuffers buffers;
        bool indexed = false;  // a table of records searched through its tag
        // Answers keptLookUp gave lately (the table's fields never change,
        // nor their image's size: an answer that could be given still can).
        RecentAnswers recent;
    };

    // The key as compared: its first kMaxKey characters without trailing
    // blanks, carriage returns and line feeds.
    static constexpr std::size_t kMaxKey = 511;
    static std::string_view keyOf(std::string_view text) {
        std::size_t n = text.size() < kMaxKey ? text.size() : kMaxKey;
        while (n > 0 && cutAtEnd(text[n - 1])) --n;
        return std::string_view(text.data(), n);
    }
    // A blank, carriage return or line feed: one compare for most characters, which come after all three.
    static bool cutAtEnd(char c) {
        return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\n' || c == '\r');
    }
    // The seek's kept answer of the key, as keptLookUp can give it: its
    // record (below 1: none) and, for a record, its row image (the value
    // buffers' size). False when there is none such.
    bool keptAnswer(int32_t k, const Target& target, std::string_view key, int32_t mode, int32_t& record,
                    const char*& image);
    // The declarations of keptLookUp not made as the block they were, as
    // strLookUp makes them (a failure is strLookUp's).
    void declareKept(Target& target, int32_t tableOpenMode);

    // The record number the tag gives for the key: the metafile does not
    // change while it is open, so a seek that answered once answers the
    // same again. A seek that fails is never kept and fails again.
    // `answer` is the kept answer (nullptr: none, the index is searched),
    // and the answer kept after the seek; `hash` the seek's, as the answers
    // work it out.
    int32_t seek(int32_t k, Target& target, std::string_view key, int32_t mode, uint64_t hash,
                 SeekAnswers::Answer*& answer);
    // A lookup through the table's index: the common case, made part of
    // strLookUp's own code.
    [[gnu::always_inline]] inline int32_t indexLookUp(int32_t k, Target& target, std::string_view key, int32_t mode, std::string* out,
                        int32_t tableOpenMode);
    void resolve(Target& target, const std::string& name);

    EngineErrors& errors_;
    MetaTables& tables_;
    CompactIndex& index_;
    uint64_t epoch_ = 0;
    std::vector<Target> targets_;
    std::unordered_map<std::string, int32_t> targetByName_;
    // Working texts of a lookup, kept so that their room serves the next one.
    std::string key_, record_, image_;
    SeekAnswers answers_{kMaxSeekAnswers, kMaxRowImageBytes};  // of all targets
    bool keptLookUps_ = true;
};

template <class Again>
int32_t TableLookups::keptLookUp(int32_t k, std::string_view keyText, int32_t mode, int32_t tableOpenMode, Again&& again) {
    Target& t = targets_[std::size_t(k)];
    if (!t.indexed || tableOpenMode == 0 || !keptLookUps_) return -1;
    OpenTable& table = *t.table;
    if (!tables_.valueBuffersKept(t.buffers, tableOpenMode)) return -1;
    const std::string_view key = keyOf(keyText);
    int32_t record = 0;
    const char* image = nullptr;
    if (key.size() <= ShortKey::kMax) {
        const ShortKey shortKey(key);
        if (const RecentAnswers::Entry* recent = t.recent.find(shortKey, mode, answers_.stamp())) {
            record = recent->record;
            image = recent->image;
        } else {
            if (!keptAnswer(k, t, key, mode, record, image)) return -1;
            t.recent.keep(shortKey, mode, answers_.stamp(), record, image);
        }
    } else if (!keptAnswer(k, t, key, mode, record, image)) {
        return -1;
    }
    const bool found = record >= 1;
    // What the seek's way does, in its order: the table read from the top
    // with its buffers declared (emptied first for a key with no record),
    // given the record's values (and left past it) for one with a record.
    table.position = table.dataStart;
    table.recordsRead = 0;
    if (!found) MetaTables::clearValues(t.buffers);
    if (!MetaTables::declareKeptAgain(table, t.buffers, tableOpenMode, again)) declareKept(t, tableOpenMode);
    index_.VRi_indexcleanup();
    if (!found) return 0;
    MetaTables::putValues(t.buffers, std::string_view(image, t.buffers.imageSize));
    table.position = table.dataStart + int64_t(record) * table.recordLength;
    table.recordsRead = record;
    return 1;
}

// Splits TABLE.EXT.TAG at its second point; tag empty when there is none.
void splitTableName(const std::string& name, std::string& table, std::string& tag, bool& hasTag);

// Column text: from column n (1-based) of text, at most m characters (0: up
// to 511), trailing blanks, carriage returns and line feeds cut.
std::string columnText(const std::string& text, int32_t n, int32_t m);

}  // namespace vetra
