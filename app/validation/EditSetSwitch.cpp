/*
 * Replaces the loaded edit set and lets the option words of the old one be applied to the new.
 * SwitchEditSet returns the old exceptions, which the caller may pass to CarryOverOptions once the
 * new EditList is built.
 */
#include "EditSetSwitch.h"

#include "BridgeState.h"
#include "EngineLibrary.h"
#include "EngineStartup.h"
#include "ProgramState.h"

QVector<EditException> SwitchEditSet(const QString &name, int position)
{
    const int n = MkEditExcept();
    // Copied before the lists are rebuilt; EditExceptions counts from 1, the result from 0.
    const QVector<EditException> left = EditExceptions.mid(1, n);
    EngineLibrary &engine = Engine();
    engine.FreeEditSet(CurrentConfig.EditSetHandle);
    CurrentConfig.EditSetName = name;
    int32_t handle = CurrentConfig.EditSetHandle;
    int32_t stage = 0;
    EngineStatus = engine.LoadEditSet(handle, name.trimmed(), stage);
    CurrentConfig.EditSetHandle = handle;
    CurrentConfig.EditSetIndex = position;
    CurrentConfig.EditCount = LoadEditList();
    return left;
}

int CarryOverOptions(const QVector<EditException> &exceptions)
{
    int copied = 0;
    for (const EditException &exception : exceptions)
        for (int i = 1; i <= CurrentConfig.EditCount && i < EditList.size(); ++i)
            if (EditList[i].EditName == exception.EditName) {
                // No break follows, so edits sharing a name each get the word and are counted.
                EditList[i].OptionWord = exception.OptionWord;
                ++copied;
            }
    return copied;
}
