/*
 * Wraps the functions of the validation engine, a library loaded at run time, in methods with Qt
 * types. Each method names the exported function and its exact signature; function() finds the
 * address, loading the library on first need and caching what it resolves. Texts go in as Latin-1
 * and come back through zeroed buffers that belong to the method. The int32_t results are the
 * engine's own values, passed on unjudged, whereas a missing library or function is thrown as
 * EngineUnavailable. Engine() hands out the single shared instance, built from the configured
 * path.
 */
#include "EngineLibrary.h"

#include "ProgramState.h"

#include <QDir>

#include <memory>

namespace {

// A caller-owned buffer of n bytes, zeroed.
QByteArray buffer(int n) { return QByteArray(n, '\0'); }

// Ends the text at the first NUL. A buffer the engine filled to the last byte has none and is
// returned whole.
QByteArray cut(const QByteArray &text)
{
    const int nul = text.indexOf('\0');
    return nul < 0 ? text : text.left(nul);
}

// The result is a temporary at each call site: its constData() lives until the end of the full
// expression, which covers the engine call but not a pointer kept for later.
QByteArray z(const QString &text) { return text.toLatin1(); }

QString &libraryPathSetting()
{
    static QString path;
    return path;
}

// A function-local static is created on first use, so it does not depend on the order in which
// other files' statics are initialised.
std::unique_ptr<EngineLibrary> &engineSlot()
{
    static std::unique_ptr<EngineLibrary> engine;
    return engine;
}

} // namespace

EngineLibrary::EngineLibrary(const QString &path) : m_library(path) {}

// Failures are not cached: after a failed load or an unknown name, the next call tries again and
// throws again if nothing has changed. The address is untyped, so a wrong signature at a call site
// is not noticed by the compiler.
QFunctionPointer EngineLibrary::function(const char *name)
{
    const auto found = m_functions.find(std::string_view(name));
    if (found != m_functions.end())
        return found->second;
    // Loading is put off to the first function needed, so creating an EngineLibrary succeeds even
    // when the library is absent.
    if (!m_library.isLoaded() && !m_library.load())
        throw EngineUnavailable(EngineUnavailable::MissingLibrary,
                                QStringLiteral("The validation engine library %1 cannot be loaded: %2")
                                    .arg(m_library.fileName(), m_library.errorString()));
    QFunctionPointer f = m_library.resolve(name);
    if (!f)
        throw EngineUnavailable(EngineUnavailable::MissingFunction,
                                QStringLiteral("The validation engine library has no function %1.")
                                    .arg(QLatin1String(name)));
    m_functions.emplace(name, f);
    return f;
}

int32_t EngineLibrary::Init(const QString &metafile)
{
    // The engine gets a writable buffer of 5 blanks and a NUL; what it leaves there is dropped,
    // and GetVersion is the method that returns a version.
    QByteArray version(5, ' ');
    version.append('\0');
    return call<int32_t, const char *, char *>("VR_Init", z(metafile).constData(), version.data());
}

int32_t EngineLibrary::Exit() { return call<int32_t>("VR_Exit"); }

int32_t EngineLibrary::GetVersion(QByteArray &version)
{
    QByteArray b = buffer(15);
    const int32_t status = call<int32_t, char *, int32_t>("VRx_GetVersion", b.data(), 15);
    version = cut(b);
    return status;
}

int32_t EngineLibrary::AllocRecord(int32_t length, int32_t &record)
{
    return call<int32_t, int32_t, int32_t *>("VR_AllocRecord", length, &record);
}

int32_t EngineLibrary::SetRecord(int32_t record, int32_t fill)
{
    return call<int32_t, int32_t, int32_t>("VR_SetRecord", record, fill);
}

int32_t EngineLibrary::UpdateRecord(int32_t record, const QByteArray &text)
{
    return call<int32_t, int32_t, const char *>("VR_UpdateRecord", record, text.constData());
}

// Start and length are passed on unchecked, so the caller must keep them within both the record
// and the text.
int32_t EngineLibrary::UpdateRecordEx(int32_t record, const QByteArray &text, int32_t start, int32_t length)
{
    return call<int32_t, int32_t, const char *, int32_t, int32_t>("VR_UpdateRecordEx", record, text.constData(),
                                                                  start, length);
}

int32_t EngineLibrary::RetrieveRecord(int32_t record, int32_t length, QByteArray &text)
{
    // The extra byte leaves room for a closing NUL. The text is cut by length and not by cut(), so
    // a NUL inside the record does not shorten it and later columns keep their positions.
    QByteArray b = buffer(length + 1);
    const int32_t status = call<int32_t, int32_t, char *>("VR_RetrieveRecord", record, b.data());
    text = b.left(length);
    return status;
}

int32_t EngineLibrary::InitRecordLayout(int32_t record, const QString &layout)
{
    return call<int32_t, int32_t, const char *>("VR_InitRecordLayout", record, z(layout).constData());
}

int32_t EngineLibrary::RecordLayoutOptions(const QString &layout, int32_t options)
{
    // The engine takes a pointer, but options is this method's own copy, so anything written back
    // does not reach the caller. FieldOptions works the same way.
    return call<int32_t, const char *, int32_t *>("VR_RecordLayoutOptions", z(layout).constData(), &options);
}

int32_t EngineLibrary::GetRecordLayoutInit(const QString &layout, int32_t &count)
{
    return call<int32_t, const char *, int32_t *>("VR_GetRecordLayoutInit", z(layout).constData(), &count);
}

int32_t EngineLibrary::GetRecordLayoutField(EngineLayoutEntry &field)
{
    // Four text buffers are required by the call, but only the type code is kept. The numbers go
    // straight into the caller's entry, whose current values the engine can also read.
    QByteArray s = buffer(26), l = buffer(26), type = buffer(5), t = buffer(26);
    const int32_t status =
        call<int32_t, int32_t *, int32_t *, char *, char *, char *, char *, int32_t *, int32_t *>(
            "VR_GetRecordLayoutField", &field.start, &field.localNumber, s.data(), l.data(), type.data(), t.data(),
            &field.length, &field.handle);
    field.typeCode = cut(type);
    return status;
}

int32_t EngineLibrary::FieldHandle(const QByteArray &name, const char *kind, const QString &layout)
{
    return call<int32_t, const char *, const char *, const char *>("VR_FieldHandle", name.constData(), kind,
                                                                   z(layout).constData());
}

int32_t EngineLibrary::FieldHandleByLocal(int32_t localNumber, const QString &layout)
{
    return call<int32_t, int32_t, const char *>("VR_FieldHandleByLocal", localNumber, z(layout).constData());
}

int32_t EngineLibrary::FieldOptions(int32_t field, int32_t options)
{
    return call<int32_t, int32_t, int32_t *>("VR_FieldOptions", field, &options);
}

int32_t EngineLibrary::UpdateField(int32_t field, const QByteArray &value, const char *form)
{
    return call<int32_t, int32_t, const char *, const char *>("VR_UpdateField", field, value.constData(), form);
}

int32_t EngineLibrary::GetEditSetCount(int32_t &count)
{
    return call<int32_t, int32_t *>("VR_GetEditSetCount", &count);
}

int32_t EngineLibrary::GetEditSetName(int32_t number, QByteArray &name)
{
    // 51 bytes hold a name of 50 characters and its NUL, as in the other name queries.
    QByteArray b = buffer(51);
    const int32_t status = call<int32_t, int32_t, char *>("VR_GetEditSetName", number, b.data());
    name = cut(b);
    return status;
}

// set is passed by address, so the caller's handle can be replaced; SwitchEditSet stores it back
// after the call.
int32_t EngineLibrary::LoadEditSet(int32_t &set, const QString &name, int32_t &stage)
{
    return call<int32_t, int32_t *, const char *, int32_t *, int32_t>("VR_LoadEditSet", &set, z(name).constData(),
                                                                       &stage, 1);
}

int32_t EngineLibrary::FreeEditSet(int32_t set) { return call<int32_t, int32_t>("VR_FreeEditSet", set); }

int32_t EngineLibrary::GetEditSetInfo(int32_t set, int32_t &editCount, int32_t &runFlags, int32_t &runField)
{
    // The name buffer only satisfies the signature; its content is discarded.
    QByteArray b = buffer(51);
    return call<int32_t, int32_t, char *, int32_t *, int32_t *, int32_t *>("VR_GetEditSetInfo", set, b.data(),
                                                                           &editCount, &runFlags, &runField);
}

int32_t EngineLibrary::GetEditInfoEx(int32_t set, int32_t edit, EngineEditInfo &info)
{
    QByteArray b = buffer(51);
    const int32_t status =
        call<int32_t, int32_t, int32_t, char *, int32_t *, int32_t *, int32_t *, int32_t *, int32_t *, int32_t *>(
            "VR_GetEditInfoEx", set, edit, b.data(), &info.fieldCount, &info.runState, &info.options,
            &info.errorCount, &info.warningCount, &info.skipCount);
    info.name = cut(b);
    return status;
}

// Unlike FieldOptions, options is a reference here, so a value the engine writes back reaches the
// caller.
int32_t EngineLibrary::EditOptions(int32_t set, int32_t edit, int32_t &options)
{
    return call<int32_t, int32_t, int32_t, int32_t *>("VR_EditOptions", set, edit, &options);
}

int32_t EngineLibrary::ClearAllFlags() { return call<int32_t>("VR_ClearAllFlags"); }

int32_t EngineLibrary::RunBatch(int32_t set, int32_t runFlags, int32_t &count)
{
    return call<int32_t, int32_t, int32_t, int32_t *>("VR_RunBatch", set, runFlags, &count);
}

int32_t EngineLibrary::RunSingle(int32_t set, int32_t localNumber, int32_t runFlags, int32_t &count)
{
    return call<int32_t, int32_t, int32_t, int32_t, int32_t *>("VR_RunSingle", set, localNumber, runFlags, &count);
}

int32_t EngineLibrary::GetMessageCount(int32_t &count)
{
    return call<int32_t, int32_t *>("VR_GetMessageCount", &count);
}

int32_t EngineLibrary::GetMessageText(int32_t number, QByteArray &kind, QByteArray &text)
{
    // The kind is one letter and its NUL. In the call the buffer for it comes before the message
    // number, and the text buffer is followed by its size.
    QByteArray k = buffer(2), t = buffer(255);
    const int32_t status =
        call<int32_t, char *, int32_t, char *, int32_t>("VR_GetMessageText", k.data(), number, t.data(), 255);
    kind = cut(k);
    text = cut(t);
    return status;
}

int32_t EngineLibrary::GetEditSetHandle(int32_t number, int32_t &set, int32_t &edit)
{
    return call<int32_t, int32_t, int32_t *, int32_t *>("VR_GetEditSetHandle", number, &set, &edit);
}

int32_t EngineLibrary::GetEditName(int32_t set, int32_t edit, QByteArray &name)
{
    QByteArray b = buffer(51);
    const int32_t status = call<int32_t, int32_t, int32_t, char *>("VR_GetEditName", set, edit, b.data());
    name = cut(b);
    return status;
}

int32_t EngineLibrary::GetEditFieldCount(int32_t set, int32_t edit, int32_t &fieldCount)
{
    // The engine reports four counts at once; the three not asked for land in locals and are
    // dropped.
    int32_t errors = 0, warnings = 0, skips = 0;
    return call<int32_t, int32_t, int32_t, int32_t *, int32_t *, int32_t *, int32_t *>(
        "VR_GetEditCounts", set, edit, &fieldCount, &errors, &warnings, &skips);
}

// The key chooses what is returned: CollectEditMessages asks with "%C1", "%F1" and "%V1" for the
// column, name and value of the first field.
int32_t EngineLibrary::GetEditInfo(int32_t set, int32_t edit, const QByteArray &key, QByteArray &text)
{
    QByteArray b = buffer(255);
    const int32_t status = call<int32_t, int32_t, int32_t, const char *, char *, int32_t>(
        "VR_GetEditInfo", set, edit, key.constData(), b.data(), 255);
    text = cut(b);
    return status;
}

int32_t EngineLibrary::GetEditDescript(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                                       QByteArray &text)
{
    // At least one byte is allocated, so cut() has a NUL to find even for a length of 0, while the
    // engine is still told the caller's own number.
    QByteArray b = buffer(qMax(bufferLength, 1));
    int32_t length = 0;
    const int32_t status = call<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t *, char *, int32_t>(
        "VR_GetEditDescript", set, edit, lineWidth, bufferLength, &length, b.data(), 1);
    text = cut(b);
    return status;
}

int32_t EngineLibrary::GetEditHelp(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                                   QByteArray &text)
{
    // Same buffer rule as in GetEditDescript; the length the engine reports is not used, since
    // cut() finds the end.
    QByteArray b = buffer(qMax(bufferLength, 1));
    int32_t length = 0;
    const int32_t status = call<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t *, char *, int32_t>(
        "VR_GetEditHelp", set, edit, lineWidth, bufferLength, &length, b.data(), 1);
    text = cut(b);
    return status;
}

QString EngineLibraryPath()
{
    // An empty setting means the default beside the program. The name has no suffix, because
    // QLibrary tries the platform's own.
    if (libraryPathSetting().isEmpty())
        return QDir(AppPath).filePath(QStringLiteral("vetra32"));
    return libraryPathSetting();
}

void SetEngineLibraryPath(const QString &path)
{
    libraryPathSetting() = path;
    // Drops the instance so that the next Engine() call uses the new path. References obtained
    // earlier are invalid from here on, so callers should fetch Engine() afresh and not store it.
    engineSlot().reset();
}

// Creates the instance on first use and after each path change. The first engine function called
// through it can throw, not this call's own lookup of a library.
EngineLibrary &Engine()
{
    auto &engine = engineSlot();
    if (!engine)
        engine = std::make_unique<EngineLibrary>(EngineLibraryPath());
    return *engine;
}
