/*
 * Defines the bridge's shared handles, lists and counters, and puts them back to their starting
 * values.
 */
#include "BridgeState.h"

int32_t EngineRecordHandle = 0;
int32_t DateRecordHandle = 0;
QVector<EngineLayoutField> EngineFields(1);
int EngineFieldsGeneration = 0;
QVector<EditListEntry> EditList(1);
QVector<EditMessage> EditMessages(1);
int CurResultType = 0;
QString ResultFieldDesc;
int CurMsgFieldPos = 0;

void ResetBridgeState()
{
    EngineRecordHandle = 0;
    DateRecordHandle = 0;
    EngineFields = QVector<EngineLayoutField>(1);
    // Counted up rather than zeroed, so work done for an earlier field list cannot pass as
    // current.
    ++EngineFieldsGeneration;
    EditList = QVector<EditListEntry>(1);
    EditMessages = QVector<EditMessage>(1);
    CurResultType = 0;
    ResultFieldDesc.clear();
    CurMsgFieldPos = 0;
}
