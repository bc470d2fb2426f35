// TMetaFile: all engine state of one open metafile. Construction opens and
// checks the metafile and locates its internal tables; close() frees
// everything the object owns. The parts of the state live in the members
// below, each with one job.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "AppVariables.h"
#include "ChoiceLists.h"
#include "CompactIndex.h"
#include "EditSets.h"
#include "EngineErrors.h"
#include "EngineFlags.h"
#include "FieldHandles.h"
#include "FieldText.h"
#include "FieldWriter.h"
#include "FileLayer.h"
#include "MemoryTable.h"
#include "MetaContainer.h"
#include "MetaTables.h"
#include "RecordLayouts.h"
#include "RecordSlots.h"
#include "TableLookups.h"
#include "logic/Interpreter.h"
#include "logic/EditQueries.h"
#include "logic/EditReports.h"
#include "logic/EditRunner.h"
#include "logic/EditTexts.h"
#include "logic/MessageBuilder.h"
#include "logic/MessageList.h"
#include "logic/RunState.h"
#include "logic/LookupBuiltins.h"
#include "logic/UserHooks.h"

namespace vetra {

using MessagesCallback = MessageList::CallerFunction;

class TMetaFile {
public:
    static constexpr const char* kEngineVersion = "2.00";
    static constexpr std::size_t kMaxPath = 259;

    // Throws std::runtime_error("<code>") when the metafile cannot be opened
    // (703 to 713), or "TMetaFile constructor" when the object's own set-up fails.
    TMetaFile(const char* path, char* versionOut, MessagesCallback callback, int32_t userValue);
    virtual ~TMetaFile();
    TMetaFile(const TMetaFile&) = delete;
    TMetaFile& operator=(const TMetaFile&) = delete;

    // VRi_Exit: frees the edit sets, closes the metafile and frees the
    // engine's memory; 0, or the closing failure's code (711, 714, 715).
    int32_t close();

    int32_t VRi_GetLastEngineError() const { return errors.last(); }
    const char* VRi_GetFileName() const { return path_.c_str(); }
    int32_t VRi_GetmfID() const { return mfID_; }
    void VRi_SetmfID(int32_t id) {
        if (mfID_ == -1) mfID_ = id;
    }
    int32_t VRi_GetShowEditName(char* out) const {
        if (out != nullptr) *out = showEditName_;
        return 0;
    }
    int32_t VRi_SetShowEditName(char c) {
        showEditName_ = c;
        return 0;
    }
    int32_t VRi_SetEditsMessagesCallback(int32_t userValue, MessagesCallback callback);
    MessagesCallback callback() const { return callback_; }
    int32_t callbackUserValue() const { return userValue_; }

    const std::string& versionText() const { return version_; }
    int32_t today() const { return today_; }
    void VRi_SetToday();
    int32_t tableOpenMode = 0;

    // Directory entries of the internal tables found at open.
    MetaDirectoryEntry ddicTable, buffTable, ermsTable, cediTable, edseTable, compTable;

    EngineErrors errors;
    FileLayer files;
    MemoryTable memory{errors};
    MetaContainer container{files};
    RecordSlots records{errors, memory};
    RecordLayouts layouts{errors, container, records};
    FieldText fieldText{errors, layouts};
    FieldWriter fieldWriter{errors, layouts};
    AppVariables variables{errors, memory};
    FieldHandles fieldHandles{errors, layouts, variables};
    CompactIndex index{errors, container};
    MetaTables tables{errors, memory, container};
    TableLookups lookups{errors, tables, index};
    LookupBuiltins lookupBuiltins{errors, tables, lookups, tableOpenMode};
    EditSets editSets{errors, memory, container, layouts, fieldText, lookups, variables};
    Interpreter interpreter{errors, memory, tableOpenMode,
                            Interpreter::Hooks{
                                [this](int32_t local) { return fieldText.VRi_SharedFieldValue(local); },
                                [this] { return today_; },
                                [this] { lookupBuiltins.endInterpretation(); }}};
    // Flags, the message list of the last run and the run state: what edit
    // runs leave behind and what the flag and message built-ins work on.
    EngineFlags flags{errors};
    RunState run;
    MessageList messages{errors, run, editSets};
    MessageBuilder messageBuilder{errors, layouts, fieldText, lookups, run, interpreter.messageOverride};
    EditReports reports{flags, messages, messageBuilder, run, interpreter.messageOverride};
    // The hook slots of usr1 to usr10.
    UserHooks hooks;
    EditTexts editTexts{errors, container, editSets, fieldText, layouts, run};
    EditRunner runner{errors, editSets, layouts, fieldText, lookups, interpreter, messages, reports, editTexts, run};
    EditQueries queries{errors, editSets, layouts, messages, messageBuilder, run, interpreter.messageOverride};
    ChoiceLists choices{errors, tables, index, lookups};

    // Runs: today is taken anew, and a user value or callback other than 0
    // replaces the stored one until the run ends.
    int32_t VRi_RunBatch(int32_t set, int32_t runFlags, int32_t* count, int32_t userValue,
                         MessagesCallback callback);
    int32_t VRi_RunSingle(int32_t set, int32_t local, int32_t runFlags, int32_t* count, int32_t userValue,
                          MessagesCallback callback);
    int32_t VRi_RunEditByName(const char* name, int32_t userValue, MessagesCallback callback);

private:
    // The stored callback and user value for the length of one run.
    class RunCallback {
    public:
        RunCallback(TMetaFile& mf, int32_t userValue, MessagesCallback callback);
        ~RunCallback();

    private:
        TMetaFile& mf_;
        MessagesCallback callback_;
        int32_t userValue_;
    };

    void MetaInit();
    // A value buffer of a table opened while edit logic runs, declared as a
    // local text variable (declaredAt: where it was declared last, or nullptr).
    void declareTableField(const std::string& name, uint32_t handle, int32_t size, int32_t* declaredAt);
    // All the fields of a kept table, in their order, each as declareTableField
    // (the tables' hook: `context` is the metafile): the block its edit's last
    // run made at these entries again, else declareFieldsAgain.
    static void declareTableFields(void* context, const std::vector<TableField>& fields, const KeptBuffers& kept,
                                   int32_t* declaredAt);
    // declareTableFields when the block is made again, else false (the
    // tables' hook for that case alone).
    static bool declareBlockAgain(void* context, const KeptBuffers& kept, int32_t* declaredAt);
    // The fields from entry `start` on, one by one, marked as the block of
    // `key` when they came one after another.
    void declareFieldsAgain(const std::vector<TableField>& fields, uint64_t key, std::size_t start,
                            int32_t* declaredAt);
    // Fills the interpreter's table of built-ins with their routines (MetaBuiltins.cpp).
    void registerBuiltins();
    // Puts the engine's own hooks into the empty slots of usr2 and usr4.
    void installEngineHooks();
    void VRi_Init(const char* path, char* versionOut);
    void locate(const char* name, int32_t missingCode, MetaDirectoryEntry& out);

    std::string path_;
    int32_t mfID_ = -1;
    MessagesCallback callback_ = nullptr;
    int32_t userValue_ = 0;
    char showEditName_ = '\0';
    std::string version_;
    int32_t today_ = 0;
    std::time_t todayAt_ = -1;  // the second today_ was worked out for
    bool closed_ = false;
};

}  // namespace vetra
