#include "EngineRecordCopy.h"

#include "BridgeState.h"
#include "DatabaseDisplay.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "EngineStartup.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QStringEncoder>

namespace {

constexpr int WorkingWidth = 100;

QString working(const QString &value) { return value.left(WorkingWidth).leftJustified(WorkingWidth, QLatin1Char(' ')); }

bool isDateField(const hl::NAACCRLayout &layout, int i)
{
    return layout.FieldJustification(i).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
}

// MM/DD/YYYY -> YYYYMMDD, the date form of the exchange record's own
// columns (the form the layout stores).
QByteArray recordDate(const QString &engineDate)
{
    const QString d = engineDate.trimmed();
    if (d.size() != 10)
        return QByteArray(" ");
    return (d.mid(6, 4) + d.left(2) + d.mid(3, 2)).toLatin1();
}

int32_t prostatePathHandle()
{
    return Engine().FieldHandle(TextByNumber(1670).toLatin1(), "S", QString());
}

} // namespace

QByteArray OemText(const QString &text)
{
    static QStringEncoder encoder("IBM850");
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out = encoder.encode(text);
    encoder.resetState();
    return out;
}

QString EngineDateText(const QString &displayDate)
{
    const QString stored = ConvertDate(displayDate, QStringLiteral("M"));
    const QString mmddyyyy = ConvertDate(stored, QStringLiteral("N"));
    if (mmddyyyy.size() != 8)
        return QString();
    return mmddyyyy.mid(0, 2) + QLatin1Char('/') + mmddyyyy.mid(2, 2) + QLatin1Char('/') + mmddyyyy.mid(4, 4);
}

void LoadAbstractIntoEngine(int flag)
{
    if (!EngineReady || !CurrentLayout)
        return;
    if (flag != 0)
        databaseDisplay().setStatus(TextByNumber(1639));
    EngineLibrary &engine = Engine();
    hl::NAACCRLayout &layout = *CurrentLayout;
    EngineStatus = engine.SetRecord(EngineRecordHandle, ' ');
    EngineStatus = engine.RecordLayoutOptions(ExchangeLayoutName, SuppressInitFlag ? 8 : 0);
    EngineStatus = engine.RecordLayoutOptions(GlobalValuesLayoutName, 0);
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const bool textItem = layout.FieldType(i) == QLatin1String("X");
        if ((textItem || layout.FieldRow(i) > 0 || layout.FieldInvisible(i)) && layout.FieldNumber(i) != 9999)
            ClearOverlapOptions(layout.FieldStart(i), layout.FieldLength(i));

        const QString stored = layout.fieldvalue(i);
        if (isDateField(layout, i)) {
            const QString date = EngineDateText(stored);
            const int32_t handle = engine.FieldHandle(layout.FieldDescEng(i).toLatin1(), "S", QString());
            if (handle != -1)
                EngineStatus = engine.UpdateField(handle, date.isEmpty() ? QByteArray(" ") : date.toLatin1(), "D6");
            else // the engine does not know it by name: by columns, in the record's date form
                EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, recordDate(date), layout.FieldStart(i),
                                                     layout.FieldLength(i));
            continue;
        }
        QByteArray value;
        if (stored.isEmpty())
            value = " ";
        else
            value = OemText(textItem ? working(stored).left(10) : working(stored));
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, value, layout.FieldStart(i), layout.FieldLength(i));
    }
    if (flag != 0)
        databaseDisplay().setStatus(TextByNumber(360));
}

int32_t UpdateEngineField(int fieldIndex, const QString &value)
{
    EngineLibrary &engine = Engine();
    hl::NAACCRLayout &layout = *CurrentLayout;
    const int32_t handle = engine.FieldHandle(layout.FieldDescEng(fieldIndex).toLatin1(), "S", QString());
    const QByteArray text = (value.isEmpty() ? QStringLiteral(" ") : working(value)).toLatin1();
    const int start = layout.FieldStart(fieldIndex), length = layout.FieldLength(fieldIndex);
    for (int32_t local : OverlappingLocalNumbers(start, length))
        EngineStatus = engine.FieldOptions(engine.FieldHandleByLocal(local, ExchangeLayoutName), 0);
    if (!isDateField(layout, fieldIndex)) {
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, text, start, length);
        EngineStatus = engine.FieldOptions(prostatePathHandle(), 4);
    } else if (handle != -1) {
        const QString date = value.trimmed();
        EngineStatus = engine.UpdateField(handle, date.isEmpty() ? QByteArray(" ") : date.toLatin1(), "D6");
        EngineStatus = engine.FieldOptions(handle, 0);
    } else { // the engine does not know it by name: by columns, in the record's date form
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, recordDate(value), start, length);
    }
    return handle;
}
