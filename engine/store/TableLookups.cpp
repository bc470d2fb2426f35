/*
 * Answers key lookups on the metafile's tables. A name becomes a target number once; after that a
 * lookup either goes through the index, where seeks consult and feed the answers shared by all
 * targets, or reads the records in order and compares part of each. A lookup answered from a kept
 * row image must leave the table's position, read count and value buffers as reading the record
 * would. Target numbers, and the answers kept under them, hold only for one epoch.
 */
#include "TableLookups.h"

#include <algorithm>
#include <atomic>

#include "TextFields.h"

namespace vetra {

namespace {

// Epochs of every metafile's lookups come from one count, so that a target
// number kept with its epoch never names the target of another metafile.
uint64_t nextEpoch() {
    // Atomic because every instance draws from it. The first epoch given is 1, so a caller's zero
    // matches none.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Only the first 11 characters count: names that differ from the twelfth on are taken as equal,
// while a shorter name must match in its whole length.
bool sameTagName(const std::string& field, const std::string& tag) {
    return field.compare(0, 11, tag, 0, 11) == 0;
}

}  // namespace

void splitTableName(const std::string& name, std::string& table, std::string& tag, bool& hasTag) {
    std::size_t first = name.find('.');
    std::size_t second = first == std::string::npos ? std::string::npos : name.find('.', first + 1);
    hasTag = second != std::string::npos;
    // Assigned in place: the callers' strings keep their room between lookups.
    if (hasTag) {
        table.assign(name, 0, second);
        tag.assign(name, second + 1, std::string::npos);
    } else {
        table.assign(name);
        tag.clear();
    }
}

// A column below 1 counts as 1 and a negative m as 0. With n = 3 and m = 4 the text is taken from
// offsets 2 to 5.
std::string columnText(const std::string& text, int32_t n, int32_t m) {
    std::size_t start = n > 0 ? std::size_t(n - 1) : 0;
    return VRi_SubStr(text.data(), text.size(), start, m > 0 ? std::size_t(m) : 0);
}

namespace {
// columnText without a copy.
std::string_view columnView(std::string_view text, int32_t n, int32_t m) {
    std::size_t start = n > 0 ? std::size_t(n - 1) : 0;
    return subStrView(text.data(), text.size(), start, m > 0 ? std::size_t(m) : 0);
}
}  // namespace

TableLookups::TableLookups(EngineErrors& errors, MetaTables& tables, CompactIndex& index)
    : errors_(errors), tables_(tables), index_(index), epoch_(nextEpoch()) {}

int32_t TableLookups::target(const std::string& name) {
    auto known = targetByName_.find(name);
    if (known != targetByName_.end()) return known->second;
    // Everything goes at once, because the answers are kept by target number: number 0 is about to
    // name another table, and an old answer under it would give that table a wrong record. The new
    // epoch tells callers that the numbers they hold are void.
    if (targets_.size() >= kMaxTargets) {
        targets_.clear();
        targetByName_.clear();
        answers_.clear();
        epoch_ = nextEpoch();
    }
    // This may move the targets in memory, so a reference to one must not be held across a call;
    // its number stays good.
    targets_.emplace_back();
    resolve(targets_.back(), name);
    const int32_t k = int32_t(targets_.size() - 1);
    targetByName_.emplace(name, k);
    return k;
}

void TableLookups::resolve(Target& t, const std::string& name) {
    splitTableName(name, t.tableName, t.tag, t.hasTag);
    // A copy of the table as read: opened once, its header and fields stay.
    if (auto opened = tables_.VRi_OpenTable(t.tableName, 0)) t.table = std::make_unique<OpenTable>(*opened);
    // A name without a table still remains as a target, so asking for it again does not try to
    // open it again.
    if (!t.table) return;
    const OpenTable& table = *t.table;
    t.indexed = table.kind == OpenTable::Records && t.hasTag && table.entry.indexImageOffset != 0;
    if (t.hasTag)
        for (std::size_t i = 0; i < table.fields.size(); ++i)
            if (sameTagName(table.fields[i].name, t.tag)) {
                // The first field that matches is taken; without one keyField stays -1 and reading
                // in order compares the caller's columns.
                t.keyField = int32_t(i);
                break;
            }
}

int32_t TableLookups::seek(int32_t k, Target& t, std::string_view key, int32_t mode, uint64_t hash,
                          SeekAnswers::Answer*& answer) {
    if (answer != nullptr) {
        index_.VRi_indexcleanup();  // as after a seek: no search stays positioned
        return answer->record;
    }
    const MetaDirectoryEntry& entry = t.table->entry;
    key_.assign(key);
    const int32_t r = index_.VRi_indexseek(entry.indexImageOffset, entry.indexImageSize, t.tag, key_, mode,
                                           t.table->recordCount);
    index_.VRi_indexcleanup();
    // Kept whatever the number is, so a key without a record (r below 1) is not searched for again
    // either.
    answer = answers_.add(hash, k, mode, key, r);
    return r;
}

// Tries the kept row image first, then a seek and one record read, whose values become the image
// for the next time. The image holds only buffer values, so a caller who wants the record's text
// in out has the record read. The caller must already have put the table at its first record with
// recordsRead at zero.
int32_t TableLookups::indexLookUp(int32_t k, Target& t, std::string_view key, int32_t mode, std::string* out,
                                  int32_t tableOpenMode) {
    OpenTable& table = *t.table;
    // The key's hash serves the answer's look-up and, for a new answer, its keeping.
    const uint64_t hash = SeekAnswers::hashOf(k, mode, key);
    SeekAnswers::Answer* answer = answers_.findAnswer(hash, k, mode, key);
    // A record found before for this key gives the value buffers what it
    // gave them then, copied whole: no clearing, no reading of the record.
    const std::string_view image =
        answer != nullptr && answer->record >= 1 && tableOpenMode != 0 && out == nullptr ? answers_.imageOf(*answer)
                                                                                           : std::string_view();
    tables_.keepValueBuffers(table, t.buffers, tableOpenMode, image.empty());
    if (!image.empty()) {
        if (MetaTables::putValues(t.buffers, image) && MetaTables::seekRecord(table, answer->record)) {
            index_.VRi_indexcleanup();  // as after a seek
            ++table.recordsRead;        // and where the record's reading leaves the table
            table.position += table.recordLength;
            return 1;
        }
        // The image's way left the buffers uncleared and may have filled them in part, so they are
        // emptied before the seek's way goes on.
        MetaTables::clearValues(t.buffers);
    }
    const int32_t r = seek(k, t, key, mode, hash, answer);
    if (r < 1 || !MetaTables::seekRecord(table, r)) return 0;
    std::string_view record;
    if (tables_.readRecord(table, false, record_, record) != 1) return 0;
    if (tableOpenMode != 0) {
        MetaTables::copyValues(t.buffers, image_);
        // seek() has set answer by now, and nothing was added since that could move it. With no
        // room left for the image the lookup still succeeds, and the record is read again next
        // time.
        answers_.keepImage(*answer, image_);
    }
    if (out != nullptr) {
        out->assign(record);
        VRi_TrimRight(*out);
    }
    return 1;
}

int32_t TableLookups::seekOrReadLookUp(int32_t k, std::string_view keyText, int32_t n, int32_t m, std::string* out,
                                       int32_t mode, int32_t tableOpenMode) {
    return guarded(errors_, 480, "VRi_StrLookUp", [&]() -> int32_t {
        Target& t = targets_[std::size_t(k)];
        // The sign marks a delimiter: m = -44 compares the text before the first comma.
        const char delimiter = m < 0 ? char(-m) : '\0';
        const std::string_view key = keyOf(keyText);
        if (!t.table) return 0;
        OpenTable& table = *t.table;
        // Each lookup reads from the top with empty value buffers, as a table
        // opened afresh.
        table.position = table.dataStart;
        table.recordsRead = 0;
        if (t.indexed) return indexLookUp(k, t, key, mode, out, tableOpenMode);
        tables_.keepValueBuffers(table, t.buffers, tableOpenMode);
        auto give = [&](std::string_view text) {
            if (out != nullptr) {
                out->assign(text);
                VRi_TrimRight(*out);
            }
            return 1;
        };
        // Records are read in place where the metafile is held in memory.
        std::string_view record;
        if (table.kind == OpenTable::Records) {
            // A delimiter goes before the tag's field, and the field before the columns n and m.
            const TableField* keyField = t.keyField >= 0 ? &table.fields[std::size_t(t.keyField)] : nullptr;
            while (tables_.readRecord(table, false, record_, record) == 1) {
                std::string_view compared;
                if (delimiter != '\0') {
                    // Without a delimiter in the record, find gives npos and the whole record is
                    // taken.
                    const std::string_view part = record.substr(0, record.find(delimiter));
                    compared = columnView(part, n, 0);
                } else if (keyField != nullptr) {
                    // The field's offset serves as a 1-based column: offset 1 starts at the first
                    // byte of the record's text.
                    compared = columnView(record, keyField->offset, keyField->length);
                } else {
                    compared = columnView(record, n, m);
                }
                if (compared == key) return give(record);
            }
            return 0;
        }
        if (table.kind == OpenTable::Text) {
            const char cut = delimiter != '\0' ? delimiter : ' ';
            while (tables_.readRecord(table, false, record_, record) == 1) {
                std::string_view line = record;
                // The min covers a line of blanks only, where the search gives npos and the whole
                // line is removed. A match gives the caller the line without these blanks.
                if (n == 1 && m == 0) line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
                const std::size_t at = line.find(cut);
                // m counts only when the cut character is missing: with n = 1 and m = 3, "ABCDE F"
                // is compared as ABCDE but "ABCDEF" as ABC.
                const std::string_view compared = at != std::string_view::npos
                                                      ? columnView(line.substr(0, at), n, 0)
                                                      : columnView(line, n, m > 0 ? m : 0);
                if (compared == key) return give(line);
            }
            return 0;
        }
        return 0;
    });
}

bool TableLookups::keptAnswer(int32_t k, const Target& t, std::string_view key, int32_t mode, int32_t& record,
                              const char*& image) {
    const SeekAnswers::Answer* answer = answers_.findAnswer(k, mode, key);
    if (answer == nullptr) return false;
    const std::string_view kept = answers_.imageOf(*answer);
    // keptLookUp copies exactly imageSize bytes, so a found record needs an image of that size. An
    // answer of no record needs no image.
    if (answer->record >= 1 && (kept.empty() || kept.size() != t.buffers.imageSize || answer->record > t.table->recordCount))
        return false;
    record = answer->record;
    // Points into the answers' shared image text, so it holds only while their stamp stays the
    // same.
    image = kept.data();
    return true;
}

void TableLookups::declareKept(Target& t, int32_t tableOpenMode) {
    guarded(errors_, 480, "VRi_StrLookUp", [&] { tables_.declareKept(*t.table, t.buffers, tableOpenMode); });
}

int64_t TableLookups::idxLookUp(int32_t k, std::string_view keyText, int32_t mode) {
    Target& t = targets_[std::size_t(k)];
    if (!t.hasTag) return -1;
    if (!t.table || t.table->entry.indexImageOffset == 0 || t.table->kind != OpenTable::Records) return 0;
    const std::string_view key = keyOf(keyText);
    const uint64_t hash = SeekAnswers::hashOf(k, mode, key);
    SeekAnswers::Answer* answer = answers_.findAnswer(hash, k, mode, key);
    const int32_t r = seek(k, t, key, mode, hash, answer);
    if (r < 1) return -1;
    // Records count from 1, and the last 1 steps over the deletion flag: with data at 100 and
    // records of 20 bytes, record 3 gives 100 + 40 + 1 = 141. The widening comes before the
    // product, so large tables do not overflow it.
    return t.table->dataStart + int64_t(r - 1) * t.table->recordLength + 1;
}

}  // namespace vetra
