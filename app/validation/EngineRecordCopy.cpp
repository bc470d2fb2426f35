#include "EngineRecordCopy.h"

#include "BridgeState.h"
#include "DatabaseDisplay.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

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

// What the copy needs of each layout field, worked out once per layout and
// engine field list: the handles of the engine fields over its columns and
// of the engine field of its name.
struct FieldPlan {
    QVector<int32_t> overlapHandles;
    int32_t nameHandle = -1;
    bool textItem = false, date = false;
    int start = 0, length = 0;
};

struct CopyPlan {
    std::shared_ptr<const hl::NAACCRLayout> layout; // held: the plan is for this one
    int fieldsCount = 0;
    int generation = -1;
    int32_t prostate = -1;
    QVector<FieldPlan> fields;
};

const CopyPlan &copyPlan()
{
    static CopyPlan plan;
    const hl::NAACCRLayout &layout = *CurrentLayout;
    if (plan.layout == CurrentLayout && plan.fieldsCount == layout.FieldsCount() && plan.generation == EngineFieldsGeneration)
        return plan;
    EngineLibrary &engine = Engine();
    plan.layout = CurrentLayout;
    plan.fieldsCount = layout.FieldsCount();
    plan.generation = EngineFieldsGeneration;
    plan.prostate = prostatePathHandle();
    plan.fields = QVector<FieldPlan>(plan.fieldsCount + 1);
    const bool noFields = EngineFields.size() == 2; // the empty mark
    for (int i = 1; i <= plan.fieldsCount; ++i) {
        FieldPlan &f = plan.fields[i];
        f.nameHandle = engine.FieldHandle(layout.FieldDescEng(i).toLatin1(), "S", QString());
        f.textItem = layout.FieldType(i) == QLatin1String("X");
        f.date = isDateField(layout, i);
        f.start = layout.FieldStart(i);
        f.length = layout.FieldLength(i);
        if (noFields)
            continue;
        const int start = layout.FieldStart(i), length = layout.FieldLength(i);
        for (int e = 1; e < EngineFields.size(); ++e)
            if (EngineFields[e].Start < start + length && start < EngineFields[e].Start + EngineFields[e].Length)
                f.overlapHandles << EngineFields[e].Handle;
    }
    return plan;
}

} // namespace

namespace {

// The code page's byte of each character it has (-1: none), read once from
// its decoder: a whole record is encoded field by field for every abstract.
const std::vector<qint16> &oemBytes()
{
    static const std::vector<qint16> bytes = [] {
        std::vector<qint16> out(0x10000, -1);
        QStringDecoder decoder("IBM850");
        for (int b = 255; decoder.isValid() && b >= 0; --b) { // the lowest byte wins
            const char byte = char(b);
            const QString one = decoder.decode(QByteArrayView(&byte, 1));
            decoder.resetState();
            if (one.size() == 1)
                out[one[0].unicode()] = qint16(b);
        }
        return out;
    }();
    return bytes;
}

} // namespace

QString TextFromOem(const QByteArray &bytes)
{
    // Each byte's character, read once from the page's own decoder.
    static const std::vector<QChar> characters = [] {
        std::vector<QChar> out(256);
        QStringDecoder decoder("IBM850");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString one = decoder.isValid() ? decoder.decode(QByteArrayView(&byte, 1)) : QString();
            decoder.resetState();
            out[b] = one.size() == 1 ? one[0] : QChar(QChar::fromLatin1(byte));
        }
        return out;
    }();
    QString text(bytes.size(), Qt::Uninitialized);
    for (int k = 0; k < bytes.size(); ++k)
        text[k] = characters[uchar(bytes[k])];
    return text;
}

QByteArray OemText(const QString &text)
{
    static QStringEncoder encoder("IBM850");
    if (!encoder.isValid())
        return text.toLatin1();
    const std::vector<qint16> &bytes = oemBytes();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (int k = 0; k < text.size(); ++k) {
        const qint16 b = bytes[text[k].unicode()];
        if (b < 0) { // a character the page lacks: as the encoder writes it
            out = encoder.encode(text);
            encoder.resetState();
            return out;
        }
        out[k] = char(b);
    }
    return out;
}

namespace {

// The bytes of OemText(working(stored).left(width)) that the engine copies
// into a field of `count` columns: it copies up to the count (or a Nul) and
// blanks the rest, so the blanks working() adds and the characters past the
// count need not be made. A text with a character the code page lacks is
// encoded whole, as OemText does. The bytes go into `buffer`, which ends in
// a Nul; the result is good until the next call.
QByteArray fieldBytes(const QString &stored, int width, int count, std::vector<char> &buffer)
{
    const QStringView kept = QStringView(stored).left(width);
    const std::vector<qint16> &bytes = oemBytes();
    const int n = int(std::min<qsizetype>(kept.size(), std::max(0, count)));
    buffer.resize(size_t(n) + 1);
    for (qsizetype k = 0; k < kept.size(); ++k) {
        const qint16 b = bytes[kept[k].unicode()];
        if (b < 0)
            return OemText(working(stored).left(width));
        if (k < n)
            buffer[size_t(k)] = char(b);
    }
    buffer[size_t(n)] = 0;
    return QByteArray::fromRawData(buffer.data(), n);
}

// EngineDateText of each display date met, while the language stays: a
// registry's dates repeat, and the batch check copies every one of them.
const QString &engineDate(const QString &displayDate)
{
    static QHash<QString, QString> kept;
    static int language = -1;
    if (language != LanguageID || kept.size() > 100000) {
        kept.clear();
        language = LanguageID;
    }
    auto it = kept.constFind(displayDate);
    if (it == kept.cend())
        it = kept.insert(displayDate, EngineDateText(displayDate));
    return *it;
}

} // namespace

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
    const CopyPlan &plan = copyPlan();
    EngineStatus = engine.SetRecord(EngineRecordHandle, ' ');
    EngineStatus = engine.RecordLayoutOptions(ExchangeLayoutName, SuppressInitFlag ? 8 : 0);
    EngineStatus = engine.RecordLayoutOptions(GlobalValuesLayoutName, 0);
    bool unmarked = false;
    static thread_local std::vector<char> bytes;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const FieldPlan &field = plan.fields[i];
        const bool textItem = field.textItem;
        // The fields the display type collects lose the marks that keep
        // their edits from running (only marked when SuppressInit is set).
        if ((textItem || layout.FieldRow(i) > 0 || layout.FieldInvisible(i)) && layout.FieldNumber(i) != 9999) {
            if (SuppressInitFlag)
                for (int32_t handle : field.overlapHandles)
                    EngineStatus = engine.FieldOptions(handle, 0);
            unmarked = unmarked || EngineFields.size() != 2;
        }

        const QString stored = layout.fieldvalue(i);
        if (field.date) {
            const QString &date = engineDate(stored);
            if (field.nameHandle != -1)
                EngineStatus =
                    engine.UpdateField(field.nameHandle, date.isEmpty() ? QByteArray(" ") : date.toLatin1(), "D6");
            else // the engine does not know it by name: by columns, in the record's date form
                EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, recordDate(date), field.start, field.length);
            continue;
        }
        static const QByteArray blank(" ");
        const QByteArray value = stored.isEmpty() ? blank : fieldBytes(stored, textItem ? 10 : WorkingWidth, field.length, bytes);
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, value, field.start, field.length);
    }
    // The prostate extension field never counts as blank for the edits of
    // several fields; marked once, after the fields were unmarked.
    if (unmarked)
        EngineStatus = engine.FieldOptions(plan.prostate, 4);
    if (flag != 0)
        databaseDisplay().setStatus(TextByNumber(360));
}

int32_t UpdateEngineField(int fieldIndex, const QString &value)
{
    EngineLibrary &engine = Engine();
    hl::NAACCRLayout &layout = *CurrentLayout;
    const CopyPlan &plan = copyPlan();
    const FieldPlan &field = plan.fields[fieldIndex];
    // The code page of the whole-record copy, so a field run and a record run
    // see the same bytes.
    const QByteArray text = OemText(value.isEmpty() ? QStringLiteral(" ") : working(value));
    const int start = layout.FieldStart(fieldIndex), length = layout.FieldLength(fieldIndex);
    // The field the user has just written loses the marks that keep its edits from running.
    for (int32_t handle : field.overlapHandles)
        EngineStatus = engine.FieldOptions(handle, 0);
    if (!isDateField(layout, fieldIndex)) {
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, text, start, length);
        EngineStatus = engine.FieldOptions(plan.prostate, 4);
    } else if (field.nameHandle != -1) {
        const QString date = value.trimmed();
        EngineStatus = engine.UpdateField(field.nameHandle, date.isEmpty() ? QByteArray(" ") : date.toLatin1(), "D6");
        EngineStatus = engine.FieldOptions(field.nameHandle, 0);
    } else { // the engine does not know it by name: by columns, in the record's date form
        EngineStatus = engine.UpdateRecordEx(EngineRecordHandle, recordDate(value), start, length);
    }
    return field.nameHandle;
}
