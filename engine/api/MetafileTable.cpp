/*
 * Opens, looks up and closes metafiles held in one process-wide vector, where the position of an
 * entry is the id handed to callers. Opening builds the object completely before touching the
 * table, so a failed open leaves no half-made entry. Closing empties the entry but keeps its
 * place, so the ids of other metafiles stay valid. Nothing here takes a lock on the entries.
 */
#include "MetafileTable.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vetra {

MetafileTable& MetafileTable::instance() {
    // Destroyed when the library is unloaded, closing every open metafile.
    static MetafileTable table;
    return table;
}

MetafileTable::~MetafileTable() {
    for (auto& entry : entries_) {
        // A throwing close is swallowed, because an exception leaving a destructor would end the
        // process and the remaining entries would stay open.
        if (!entry) continue;
        try {
            entry->close();
        } catch (...) {
        }
        entry.reset();
    }
}

TMetaFile* MetafileTable::find(int32_t mfID) const {
    if (mfID < 0 || std::size_t(mfID) >= entries_.size()) return nullptr;
    return entries_[std::size_t(mfID)].get();
}

int32_t MetafileTable::open(int32_t* mfID, const char* path, char* versionOut, int32_t userValue,
                            MessagesCallback callback) {
    // Set before anything can fail, so the caller never keeps a stale id after a failed open.
    if (mfID != nullptr) *mfID = -1;
    std::size_t index = 0;
    while (index < entries_.size() && entries_[index]) ++index;
    std::unique_ptr<TMetaFile> metafile;
    try {
        metafile = std::make_unique<TMetaFile>(path, versionOut, callback, userValue);
    } catch (const std::runtime_error& failure) {
        // An opening failure carries its code as decimal text.
        const char* text = failure.what();
        // strtol leaves end at text when there are no digits. "1204" answers 1204, while "no file"
        // or "0" answers -3, so a failed open is never reported as the success code 0.
        char* end = nullptr;
        long code = std::strtol(text, &end, 10);
        if (end != text && code > 0) return int32_t(code);
        return -3;
    } catch (...) {
        return -3;
    }
    metafile->VRi_SetmfID(int32_t(index));
    // Reached only when no entry was empty: with 20 open metafiles index is 20, and the vector
    // grows to 21.
    if (index == entries_.size()) entries_.push_back(nullptr);
    entries_[index] = std::move(metafile);
    if (mfID != nullptr) *mfID = int32_t(index);
    return 0;
}

int32_t MetafileTable::close(int32_t mfID) {
    if (mfID < 0 || std::size_t(mfID) >= entries_.size()) return -2;
    std::unique_ptr<TMetaFile>& entry = entries_[std::size_t(mfID)];
    // Closing an empty entry succeeds, so a second close of the same id is harmless; only an id
    // outside the table gives -2.
    if (!entry) return 0;
    int32_t code = 0;
    try {
        code = entry->close();
    } catch (...) {
        code = 711;
    }
    // The object is destroyed even when its close failed, so the id is free for reuse whatever
    // code is answered.
    entry.reset();
    return code;
}

}  // namespace vetra
