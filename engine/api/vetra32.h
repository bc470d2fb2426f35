/* VETRA32: the validation engine's exported interface.
 *
 * Every export answers a signed 32-bit code: 0 is success, -2 a bad metafile
 * id, -3 an undocumented failure, anything else a code of the engine's error
 * table (VRerr_GetEngineErrorMessage gives its text). VR_ exports work on
 * metafile 0; their VRx_ twins take the metafile id first. Texts are
 * NUL-terminated single-byte strings; output buffers are owned and sized by
 * the caller (the sizes are given beside each argument).
 */
#ifndef VETRA32_H
#define VETRA32_H

#include <stdint.h>

#if defined(VETRA32_BUILDING)
#define VETRA_API __attribute__((visibility("default")))
#else
#define VETRA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Called with the text of every message added during a run. */
typedef void (*VR_MessagesCallback)(int32_t userValue, const char* text);

/* Frame */
VETRA_API int32_t VR_Init(const char* path, char* versionOut /* 5 bytes, may be null */);
VETRA_API int32_t VRx_Init(int32_t* mfID, const char* path, char* versionOut, int32_t userValue,
                           VR_MessagesCallback callback);
VETRA_API int32_t VR_Exit(void);
VETRA_API int32_t VRx_Exit(int32_t mfID);
VETRA_API int32_t VRx_SetEditsMessagesCallback(int32_t mfID, int32_t userValue,
                                               VR_MessagesCallback callback);
VETRA_API int32_t VRx_GetLastEngineError(int32_t mfID);
VETRA_API int32_t VRx_GetOpenFileList(const char** list, int32_t n);
VETRA_API int32_t VRx_GetmfIDList(int32_t* list, int32_t n);
VETRA_API int32_t VRx_GetVersion(char* buffer, int32_t length);
VETRA_API int32_t VRx_GetShowEditName(int32_t mfID, char* character);
VETRA_API int32_t VRx_SetShowEditName(int32_t mfID, int32_t character);

/* Record buffers (handles 0 to 255) */
VETRA_API int32_t VR_AllocRecord(int32_t length, int32_t* record);
VETRA_API int32_t VRx_AllocRecord(int32_t mfID, int32_t length, int32_t* record);
VETRA_API int32_t VR_FreeRecord(int32_t record);
VETRA_API int32_t VRx_FreeRecord(int32_t mfID, int32_t record);
VETRA_API int32_t VR_SetRecord(int32_t record, int32_t fillByte);
VETRA_API int32_t VRx_SetRecord(int32_t mfID, int32_t record, int32_t fillByte);
VETRA_API int32_t VR_UpdateRecord(int32_t record, const char* text);
VETRA_API int32_t VRx_UpdateRecord(int32_t mfID, int32_t record, const char* text);
VETRA_API int32_t VR_UpdateRecordEx(int32_t record, const char* text, int32_t start, int32_t length);
VETRA_API int32_t VRx_UpdateRecordEx(int32_t mfID, int32_t record, const char* text, int32_t start,
                                     int32_t length);
VETRA_API int32_t VR_RetrieveRecord(int32_t record, char* buffer /* record length */);
VETRA_API int32_t VRx_RetrieveRecord(int32_t mfID, int32_t record, char* buffer);
VETRA_API int32_t VR_GetRecordPtr(int32_t record);
VETRA_API int32_t VR_RecWritten(const char* layoutName, int32_t* written);
VETRA_API int32_t VRx_RecWritten(int32_t mfID, const char* layoutName, int32_t* written);
VETRA_API int32_t VR_RecWriteClear(const char* layoutName);
VETRA_API int32_t VRx_RecWriteClear(int32_t mfID, const char* layoutName);

/* Record layouts and fields */
VETRA_API int32_t VR_InitRecordLayout(int32_t record, const char* layoutName);
VETRA_API int32_t VRx_InitRecordLayout(int32_t mfID, int32_t record, const char* layoutName);
VETRA_API int32_t VR_InitAltRecordLayout(int32_t record, const char* layoutName);
VETRA_API int32_t VRx_InitAltRecordLayout(int32_t mfID, int32_t record, const char* layoutName);
VETRA_API int32_t VR_FreeRecordLayout(const char* layoutName);
VETRA_API int32_t VRx_FreeRecordLayout(int32_t mfID, const char* layoutName);
VETRA_API int32_t VR_RecordLayoutOptions(const char* layoutName, int32_t* options);
VETRA_API int32_t VRx_RecordLayoutOptions(int32_t mfID, const char* layoutName, int32_t* options);
VETRA_API int32_t VR_GetRecordLayoutCount(int32_t* count);
VETRA_API int32_t VRx_GetRecordLayoutCount(int32_t mfID, int32_t* count);
VETRA_API int32_t VR_GetRecordLayoutName(int32_t index, char* name /* 31 */, int32_t* value);
VETRA_API int32_t VRx_GetRecordLayoutName(int32_t mfID, int32_t index, char* name, int32_t* value);
VETRA_API int32_t VR_GetRecordLayoutInit(const char* layoutName, int32_t* fieldCount);
VETRA_API int32_t VRx_GetRecordLayoutInit(int32_t mfID, const char* layoutName, int32_t* fieldCount);
VETRA_API int32_t VR_GetRecordLayoutField(int32_t* start, int32_t* localNumber,
                                          char* sName /* 26 */, char* lName /* 26 */,
                                          char* typeCode /* 5 */, char* tName /* 26 */,
                                          int32_t* length, int32_t* field);
VETRA_API int32_t VRx_GetRecordLayoutField(int32_t mfID, int32_t* start, int32_t* localNumber,
                                           char* sName, char* lName, char* typeCode, char* tName,
                                           int32_t* length, int32_t* field);
VETRA_API int32_t VR_FieldHandle(const char* name, const char* kind, const char* layoutName);
VETRA_API int32_t VRx_FieldHandle(int32_t mfID, const char* name, const char* kind,
                                  const char* layoutName);
VETRA_API int32_t VR_FieldHandleByLocal(int32_t localNumber, const char* layoutName);
VETRA_API int32_t VRx_FieldHandleByLocal(int32_t mfID, int32_t localNumber, const char* layoutName);
VETRA_API int32_t VR_FieldName(int32_t field, const char* kind, char* name /* 26 */);
VETRA_API int32_t VRx_FieldName(int32_t mfID, int32_t field, const char* kind, char* name);
/* Field options (8: edits that use the field are skipped; 4: the field is
   not tested for blanks in edits of several fields) stay with the field
   until changed: an edit set loaded, or loaded again, skips the edits of a
   field with option 8 without the caller giving the options again. */
VETRA_API int32_t VR_FieldOptions(int32_t field, int32_t* options);
VETRA_API int32_t VRx_FieldOptions(int32_t mfID, int32_t field, int32_t* options);
VETRA_API int32_t VR_LocalNumFromHnd(int32_t field);
VETRA_API int32_t VRx_LocalNumFromHnd(int32_t mfID, int32_t field);
VETRA_API int32_t VR_UpdateField(int32_t field, const char* value, const char* format);
VETRA_API int32_t VRx_UpdateField(int32_t mfID, int32_t field, const char* value, const char* format);

/* Edit-set names */
VETRA_API int32_t VR_GetEditSetCount(int32_t* count);
VETRA_API int32_t VRx_GetEditSetCount(int32_t mfID, int32_t* count);
VETRA_API int32_t VR_GetEditSetName(int32_t index, char* name /* 51 */);
VETRA_API int32_t VRx_GetEditSetName(int32_t mfID, int32_t index, char* name);

/* Edit sets */
VETRA_API int32_t VR_LoadEditSet(int32_t* set, const char* name, int32_t* status, int32_t preload);
VETRA_API int32_t VRx_LoadEditSet(int32_t mfID, int32_t* set, const char* name, int32_t* status,
                                  int32_t preload);
VETRA_API int32_t VR_FreeEditSet(int32_t set);
VETRA_API int32_t VRx_FreeEditSet(int32_t mfID, int32_t set);

/* Edit sets and edits (set: a handle from VR_LoadEditSet; edit: its index from 0) */
VETRA_API int32_t VR_GetEditSetInfo(int32_t set, char* name /* 51 */, int32_t* editCount,
                                    int32_t* runFlags, int32_t* runField);
VETRA_API int32_t VRx_GetEditSetInfo(int32_t mfID, int32_t set, char* name, int32_t* editCount,
                                     int32_t* runFlags, int32_t* runField);
VETRA_API int32_t VR_GetEditSetSize(int32_t set, int32_t* size);
VETRA_API int32_t VRx_GetEditSetSize(int32_t mfID, int32_t set, int32_t* size);
/* options: -1 on entry reads the edit's option word; any other value sets it */
VETRA_API int32_t VR_EditOptions(int32_t set, int32_t edit, int32_t* options);
VETRA_API int32_t VRx_EditOptions(int32_t mfID, int32_t set, int32_t edit, int32_t* options);
VETRA_API int32_t VR_GetEditHandle(int32_t set, int32_t* edit, const char* name);
VETRA_API int32_t VRx_GetEditHandle(int32_t mfID, int32_t set, int32_t* edit, const char* name);
VETRA_API int32_t VR_GetEditName(int32_t set, int32_t edit, char* name /* 51 */);
VETRA_API int32_t VRx_GetEditName(int32_t mfID, int32_t set, int32_t edit, char* name);
/* key: "%C<k>" column, "%F<k>" field name, "%V<k>" value of the edit's k-th field */
VETRA_API int32_t VR_GetEditInfo(int32_t set, int32_t edit, const char* key, char* text,
                                 int32_t textLength);
VETRA_API int32_t VRx_GetEditInfo(int32_t mfID, int32_t set, int32_t edit, const char* key, char* text,
                                  int32_t textLength);
VETRA_API int32_t VR_GetEditInfoEx(int32_t set, int32_t edit, char* name /* 51 */, int32_t* fieldCount,
                                   int32_t* runState, int32_t* options, int32_t* errorCount,
                                   int32_t* warningCount, int32_t* skipCount);
VETRA_API int32_t VRx_GetEditInfoEx(int32_t mfID, int32_t set, int32_t edit, char* name,
                                    int32_t* fieldCount, int32_t* runState, int32_t* options,
                                    int32_t* errorCount, int32_t* warningCount, int32_t* skipCount);
VETRA_API int32_t VR_GetEditCounts(int32_t set, int32_t edit, int32_t* fieldCount, int32_t* errorCount,
                                   int32_t* warningCount, int32_t* skipCount);
VETRA_API int32_t VRx_GetEditCounts(int32_t mfID, int32_t set, int32_t edit, int32_t* fieldCount,
                                    int32_t* errorCount, int32_t* warningCount, int32_t* skipCount);
/* flag 1: laid out in lines of lineWidth, ended by CR LF; other non-zero flags: as stored */
VETRA_API int32_t VR_GetEditDescript(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                                     int32_t* length, char* text, int32_t flag);
VETRA_API int32_t VRx_GetEditDescript(int32_t mfID, int32_t set, int32_t edit, int32_t lineWidth,
                                      int32_t bufferLength, int32_t* length, char* text, int32_t flag);
VETRA_API int32_t VR_GetEditHelp(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                                 int32_t* length, char* text, int32_t flag);
VETRA_API int32_t VRx_GetEditHelp(int32_t mfID, int32_t set, int32_t edit, int32_t lineWidth,
                                  int32_t bufferLength, int32_t* length, char* text, int32_t flag);
VETRA_API int32_t VR_GetEditLogic(int32_t set, int32_t edit, int32_t bufferLength, const char* separator,
                                  int32_t* length, char* text);
VETRA_API int32_t VRx_GetEditLogic(int32_t mfID, int32_t set, int32_t edit, int32_t bufferLength,
                                   const char* separator, int32_t* length, char* text);
VETRA_API int32_t VRx_GetEncodedEdit(int32_t mfID, int32_t set, int32_t edit, char* code,
                                     int32_t codeLength, char* name, int32_t nameLength);

/* Runs. Run flags: 1 skip on an empty field, 2 skip on a field that failed,
 * 4 (single) every edit that uses the field, 0x80 suppress warnings. */
VETRA_API int32_t VR_RunBatch(int32_t set, int32_t runFlags, int32_t* count);
VETRA_API int32_t VRx_RunBatch(int32_t mfID, int32_t set, int32_t runFlags, int32_t* count,
                               int32_t userValue, VR_MessagesCallback callback);
VETRA_API int32_t VR_RunSingle(int32_t set, int32_t localNumber, int32_t runFlags, int32_t* count);
VETRA_API int32_t VRx_RunSingle(int32_t mfID, int32_t set, int32_t localNumber, int32_t runFlags,
                                int32_t* count, int32_t userValue, VR_MessagesCallback callback);
VETRA_API int32_t VR_RunEditByName(const char* name);
VETRA_API int32_t VRx_RunEditByName(int32_t mfID, const char* name, int32_t userValue,
                                    VR_MessagesCallback callback);

/* Messages of the last run (kind: a letter E, W or M and a NUL; index from 1) */
VETRA_API int32_t VR_GetMessageCount(int32_t* count);
VETRA_API int32_t VRx_GetMessageCount(int32_t mfID, int32_t* count);
VETRA_API int32_t VR_GetMessageText(char* kind /* 2 */, int32_t index, char* text, int32_t length);
VETRA_API int32_t VRx_GetMessageText(int32_t mfID, char* kind, int32_t index, char* text,
                                     int32_t length);

VETRA_API int32_t VR_GetMessageTextEx(char* kind, int32_t index, char* text, int32_t length,
                                      int32_t* value, int32_t* set, int32_t* edit,
                                      char* editName /* 51 */, int32_t* fieldCount);
VETRA_API int32_t VRx_GetMessageTextEx(int32_t mfID, char* kind, int32_t index, char* text,
                                       int32_t length, int32_t* value, int32_t* set, int32_t* edit,
                                       char* editName, int32_t* fieldCount);
VETRA_API int32_t VR_GetEditSetHandle(int32_t index, int32_t* set, int32_t* edit);
VETRA_API int32_t VRx_GetEditSetHandle(int32_t mfID, int32_t index, int32_t* set, int32_t* edit);

/* Flags 1 to 1000 (1001 can be set but not read) */
VETRA_API int32_t VR_ClearAllFlags(void);
VETRA_API int32_t VRx_ClearAllFlags(int32_t mfID);
VETRA_API int32_t VR_CheckFlag(int32_t* value, int32_t flag);
VETRA_API int32_t VRx_CheckFlag(int32_t mfID, int32_t* value, int32_t flag);
VETRA_API int32_t VR_SetFlag(int32_t flag, int32_t value);
VETRA_API int32_t VRx_SetFlag(int32_t mfID, int32_t flag, int32_t value);
VETRA_API int32_t VR_CountFlags(int32_t* count);
VETRA_API int32_t VRx_CountFlags(int32_t mfID, int32_t* count);
VETRA_API int32_t VR_SumFlags(int32_t* sum);
VETRA_API int32_t VRx_SumFlags(int32_t mfID, int32_t* sum);

/* Application variables (values up to 87 characters; buffers of 88 bytes) */
VETRA_API int32_t VR_GetVar(const char* name, char* value);
VETRA_API int32_t VRx_GetVar(int32_t mfID, const char* name, char* value);
VETRA_API int32_t VR_SetVar(const char* name, const char* value);
VETRA_API int32_t VRx_SetVar(int32_t mfID, const char* name, const char* value);
VETRA_API int32_t VR_GetVarIndex(const char* name, int32_t index, char* value);
VETRA_API int32_t VRx_GetVarIndex(int32_t mfID, const char* name, int32_t index, char* value);
VETRA_API int32_t VR_SetVarIndex(const char* name, const char* value, int32_t index);
VETRA_API int32_t VRx_SetVarIndex(int32_t mfID, const char* name, const char* value, int32_t index);
VETRA_API int32_t VR_GetVarSize(const char* name, int32_t* size);
VETRA_API int32_t VRx_GetVarSize(int32_t mfID, const char* name, int32_t* size);

/* Choice lists: specification "TABLE.DBF[.TAG][(columns)]"; widths receives the
 * number of columns and then each column's width, one byte each (20 bytes). */
VETRA_API int32_t VR_InitChoices(const char* specification, const char* startKey, char* widths,
                                 int32_t* total, int32_t* count);
VETRA_API int32_t VRx_InitChoices(int32_t mfID, const char* specification, const char* startKey,
                                  char* widths, int32_t* total, int32_t* count);
VETRA_API int32_t VR_InitFieldChoices(int32_t localNumber, const char* startKey, char* widths,
                                      int32_t* total, int32_t* count);
VETRA_API int32_t VRx_InitFieldChoices(int32_t mfID, int32_t localNumber, const char* startKey,
                                       char* widths, int32_t* total, int32_t* count);
/* text: at least maximum x total width + 1 bytes */
VETRA_API int32_t VR_GetChoices(char* text, int32_t direction, int32_t maximum, int32_t* returned);
VETRA_API int32_t VRx_GetChoices(int32_t mfID, char* text, int32_t direction, int32_t maximum,
                                 int32_t* returned);
VETRA_API int32_t VR_FreeChoices(void);
VETRA_API int32_t VRx_FreeChoices(int32_t mfID);

/* Error table */
VETRA_API int32_t VRi_GetEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                                            char* routine, int32_t routineLength);
VETRA_API int32_t VRi_ExportErrorList(const char* path);
VETRA_API int32_t VRerr_GetEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                                              char* routine, int32_t routineLength);
VETRA_API int32_t VRerr_ExportErrorList(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* VETRA32_H */
