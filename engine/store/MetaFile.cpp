#include "MetaFile.h"

#include <ctime>
#include <stdexcept>

#include "logic/KeptFieldBlocks.h"

namespace vetra {

namespace {
constexpr int32_t kMinFieldRows = 20;
}

TMetaFile::TMetaFile(const char* path, char* versionOut, MessagesCallback callback,
                     int32_t userValue)
    : path_(path != nullptr ? path : ""), callback_(callback), userValue_(userValue) {
    try {
        MetaInit();
    } catch (...) {
        errors.VRi_SetLastEngineError(713);
        throw std::runtime_error("TMetaFile constructor");
    }
    VRi_Init(path, versionOut);
}

TMetaFile::~TMetaFile() {
    if (!closed_) close();
}

void TMetaFile::MetaInit() {
    guarded(errors, 50, "MetaInit", [&] {
        tableOpenMode = 0;
        records.VRi_ResetRecordSlots();
        fieldText.reset();
        records.setReleaseListener([this](int32_t slot) { layouts.releaseRecord(slot); });
        fieldHandles.setSkipMarkRefresher([this] { editSets.VRi_RefreshSkipMarks(); });
        // Tables opened while edit logic runs declare their fields as its variables.
        tables.setDeclareLocal([this](const std::string& name, uint32_t handle, int32_t size, int32_t* declaredAt) {
            declareTableField(name, handle, size, declaredAt);
        });
        tables.setDeclareFields(&TMetaFile::declareTableFields, this, &TMetaFile::declareBlockAgain, &interpreter.locals());
        registerBuiltins();
        messages.setNotify(
            [](void* context, const char* text) {
                TMetaFile& mf = *static_cast<TMetaFile*>(context);
                if (mf.callback_ == nullptr) return;
                mf.callback_(mf.userValue_, text);
                // Only the caller's function can change a record while a run
                // goes on (the engine's own writes note theirs): without one,
                // the fields read so far still hold.
                mf.records.noteChange();
            },
            &callback_, this);
        // An index search lives at level 5: freeing that level ends it.
        // Told only while a search may be open.
        memory.addFreeLevelListener(
            [](void* context, uint32_t level) {
                if (level >= 1 && level <= 5) static_cast<CompactIndex*>(context)->VRi_indexcleanup();
            },
            &index, index.searchMayBeOpen());
    });
}

void TMetaFile::declareTableField(const std::string& name, uint32_t handle, int32_t size, int32_t* declaredAt) {
    const std::string_view cut = std::string_view(name).substr(0, TokenReader::kMaxName);
    const int32_t value = int32_t(MemoryTable::reference(handle, 0));
    LocalTable& locals = interpreter.locals();
    // A kept buffer still declared where it was: declaring it again
    // would put the same entry in its own place (the first of its
    // name, which a declaration replaces).
    if (declaredAt != nullptr && *declaredAt >= 0 && std::size_t(*declaredAt) < locals.count()) {
        const VariableEntry& e = locals.at(std::size_t(*declaredAt));
        if (e.value == value && e.type == vartype::kCharArray && e.size == size && e.name == cut) return;
    }
    const std::size_t before = locals.count();
    // Its last place is tried first: a search only proves what a
    // place that still holds the name shows at once.
    int32_t place = declaredAt != nullptr ? *declaredAt : -1;
    interpreter.VRi_LocalPush(cut, size, vartype::kCharArray, value, place);
    // Added at the end, it is the first of its name; one that replaced
    // another is declared again next time.
    if (declaredAt != nullptr) *declaredAt = locals.count() > before ? int32_t(before) : -1;
}

void TMetaFile::declareTableFields(void* context, const std::vector<TableField>& fields, const KeptBuffers& kept,
                                   int32_t* declaredAt) {
    if (fields.empty()) return;
    TMetaFile& mf = *static_cast<TMetaFile*>(context);
    LocalTable& locals = mf.interpreter.locals();
    // As the first push of a run would: the run's entries go to its edit's frame.
    locals.useFrame(mf.interpreter.runningLogic());
    if (!declareBlockAgain(context, kept, declaredAt))
        mf.declareFieldsAgain(fields, kept.serials[0], locals.count(), declaredAt);
}

bool TMetaFile::declareBlockAgain(void* context, const KeptBuffers& kept, int32_t* declaredAt) {
    Interpreter& interpreter = static_cast<TMetaFile*>(context)->interpreter;
    return declareFieldBlockAgain(interpreter.locals(), interpreter.runningLogic(), kept, declaredAt);
}

void TMetaFile::declareFieldsAgain(const std::vector<TableField>& fields, uint64_t key, std::size_t start,
                                   int32_t* declaredAt) {
    LocalTable& locals = interpreter.locals();
    bool together = true;  // each field in a new entry, one after another
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TableField& f = fields[i];
        const int32_t size = f.length + 1;
        const int32_t value = int32_t(MemoryTable::reference(f.valueHandle, 0));
        // What this edit's last run declared next is in no entry yet: the
        // field takes that entry, as its one-by-one declaration would.
        if (!locals.pushAgain(std::string_view(f.name).substr(0, TokenReader::kMaxName), size, vartype::kCharArray,
                              value, declaredAt[i]))
            declareTableField(f.name, f.valueHandle, size, &declaredAt[i]);
        together = together && declaredAt[i] == int32_t(start + i);
    }
    if (together && locals.count() == start + fields.size()) locals.markBlock(key, start);
}

void TMetaFile::VRi_SetToday() {
    std::time_t now = std::time(nullptr);
    // Runs follow each other many times a second: the local date is worked
    // out again only when the clock shows another second (either way).
    if (now == todayAt_ && now != std::time_t(-1)) return;
    todayAt_ = now;
    std::tm local{};
    localtime_r(&now, &local);
    today_ = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void TMetaFile::locate(const char* name, int32_t missingCode, MetaDirectoryEntry& out) {
    if (!container.find(name, out)) {
        if (missingCode == 0) {
            out = MetaDirectoryEntry{};
            return;
        }
        errors.fail(missingCode, "VRi_Init");
    }
}

void TMetaFile::VRi_Init(const char* path, char* versionOut) {
    try {
        VRi_SetToday();
        installEngineHooks();
        memory.VRi_ReAllocMem(MemoryTable::kNoTable, 1, 16, 0, MemoryTable::kInitialBytes);
        tableOpenMode = 0;
        records.VRi_ResetRecordSlots();
        fieldText.reset();

        if (path == nullptr || path_.size() > kMaxPath || !container.open(path))
            errors.fail(710, "VRi_Init");
        std::string version = container.readVersion();
        if (version == "0.23") version = kEngineVersion;
        if (version != kEngineVersion) errors.fail(703, "VRi_Init");
        version_ = version;
        if (versionOut != nullptr) {
            version.copy(versionOut, 4);
            versionOut[4] = '\0';
        }
        if (!container.readDirectory()) errors.fail(712, "VRi_Init");

        locate("_RE_EDSE.DBF", 704, edseTable);
        locate("_RE_BUFF.DBF", 705, buffTable);
        locate("_RE_COMP.DBF", 0, compTable);
        locate("_RE_CEDI.DBF", 707, cediTable);
        locate("_RE_DDIC.DBF", 708, ddicTable);
        locate("_RE_ERMS.DBF", 709, ermsTable);

        int32_t capacity = buffTable.recordCount < kMinFieldRows ? kMinFieldRows : buffTable.recordCount;
        layouts.start(compTable, ddicTable, capacity);
        editSets.start(compTable, edseTable, cediTable);
        editTexts.start(cediTable);
    } catch (...) {
        if (container.file() > 0) files.VRi_fclose(container.file());
        container.forget();
        errors.recordIfNone(713);
        throw std::runtime_error(std::to_string(errors.last()));
    }
}

int32_t TMetaFile::VRi_SetEditsMessagesCallback(int32_t userValue, MessagesCallback callback) {
    return guarded(errors, 52, "VRi_SetEditsMessagesCallback", [&] {
        callback_ = callback;
        userValue_ = userValue;
        return 0;
    });
}

TMetaFile::RunCallback::RunCallback(TMetaFile& mf, int32_t userValue, MessagesCallback callback)
    : mf_(mf), callback_(mf.callback_), userValue_(mf.userValue_) {
    mf_.VRi_SetToday();
    mf_.records.noteChange();  // each run reads the record's fields anew
    if (userValue != 0) mf_.userValue_ = userValue;
    if (callback != nullptr) mf_.callback_ = callback;
}

TMetaFile::RunCallback::~RunCallback() {
    mf_.callback_ = callback_;
    mf_.userValue_ = userValue_;
}

int32_t TMetaFile::VRi_RunBatch(int32_t set, int32_t runFlags, int32_t* count, int32_t userValue,
                                MessagesCallback callback) {
    RunCallback scope(*this, userValue, callback);
    return runner.VRi_RunBatch(set, runFlags, count, showEditName_);
}

int32_t TMetaFile::VRi_RunSingle(int32_t set, int32_t local, int32_t runFlags, int32_t* count,
                                 int32_t userValue, MessagesCallback callback) {
    RunCallback scope(*this, userValue, callback);
    return runner.VRi_RunSingle(set, local, runFlags, count);
}

int32_t TMetaFile::VRi_RunEditByName(const char* name, int32_t userValue, MessagesCallback callback) {
    RunCallback scope(*this, userValue, callback);
    return runner.VRi_RunEditByName(name);
}

int32_t TMetaFile::close() {
    if (closed_) return 0;
    closed_ = true;
    int32_t code = 0;
    try {
        editSets.VRi_ClearEditSetMap();
    } catch (...) {
        code = 714;
    }
    try {
        if (container.file() != 0 && files.VRi_fclose(container.file()) != 0 && code == 0) code = 715;
        container.forget();
        memory.VRi_FreeLevel(1);
        memory.VRi_FreeLevel(100);
        memory.VRi_FreeLevel(200);
        memory.VRi_FreeMem(MemoryTable::kTableHandle);
    } catch (...) {
        if (code == 0) code = 711;
    }
    if (code != 0) errors.recordIfNone(code);
    return code;
}

}  // namespace vetra
