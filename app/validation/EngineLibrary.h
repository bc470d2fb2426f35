#pragma once
// The validation engine as the program calls it: the library vetra32 beside
// the program, loaded at the first call, each function bound by name at its
// own first call. A missing library or function throws EngineUnavailable
// naming it; the engine's own answers are its 32-bit codes. Texts go in as
// single-byte copies; a text result comes back in a buffer of the size the
// caller gives, cut at its first NUL.

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

class EngineUnavailable : public std::runtime_error
{
public:
    enum Kind { MissingLibrary, MissingFunction };
    EngineUnavailable(Kind kind, const QString &what)
        : std::runtime_error(what.toStdString()), kind(kind) {}
    Kind kind;
};

// One field of a record layout as the engine lists it.
struct EngineLayoutEntry {
    int32_t start = 0;
    int32_t localNumber = 0;
    int32_t length = 0;
    int32_t handle = 0;
    QByteArray typeCode;
};

// One edit of a loaded set as the engine reports it.
struct EngineEditInfo {
    QByteArray name;
    int32_t fieldCount = 0;
    int32_t runState = 0;
    int32_t options = 0;
    int32_t errorCount = 0;
    int32_t warningCount = 0;
    int32_t skipCount = 0;
};

class EngineLibrary
{
public:
    // The library file without its prefix and suffix, e.g. <AppPath>/vetra32.
    explicit EngineLibrary(const QString &path);
    QString path() const { return m_library.fileName(); }

    int32_t Init(const QString &metafile);
    int32_t Exit();
    // The engine's version text, "" when it gives none.
    int32_t GetVersion(QByteArray &version);
    int32_t AllocRecord(int32_t length, int32_t &record);
    int32_t SetRecord(int32_t record, int32_t fill);
    int32_t UpdateRecord(int32_t record, const QByteArray &text);
    int32_t UpdateRecordEx(int32_t record, const QByteArray &text, int32_t start, int32_t length);
    int32_t RetrieveRecord(int32_t record, int32_t length, QByteArray &text);
    int32_t InitRecordLayout(int32_t record, const QString &layout);
    int32_t RecordLayoutOptions(const QString &layout, int32_t options);
    int32_t GetRecordLayoutInit(const QString &layout, int32_t &count);
    int32_t GetRecordLayoutField(EngineLayoutEntry &field);
    // Handles, not statuses: -1 when there is no such field.
    int32_t FieldHandle(const QByteArray &name, const char *kind, const QString &layout);
    int32_t FieldHandleByLocal(int32_t localNumber, const QString &layout);
    int32_t FieldOptions(int32_t field, int32_t options);
    int32_t UpdateField(int32_t field, const QByteArray &value, const char *form);
    int32_t GetEditSetCount(int32_t &count);
    int32_t GetEditSetName(int32_t number, QByteArray &name);
    int32_t LoadEditSet(int32_t &set, const QString &name, int32_t &stage);
    int32_t FreeEditSet(int32_t set);
    int32_t GetEditSetInfo(int32_t set, int32_t &editCount, int32_t &runFlags, int32_t &runField);
    int32_t GetEditInfoEx(int32_t set, int32_t edit, EngineEditInfo &info);
    // options -1 reads the word into options; any other value sets it.
    int32_t EditOptions(int32_t set, int32_t edit, int32_t &options);
    int32_t ClearAllFlags();
    int32_t RunBatch(int32_t set, int32_t runFlags, int32_t &count);
    int32_t RunSingle(int32_t set, int32_t localNumber, int32_t runFlags, int32_t &count);
    int32_t GetMessageCount(int32_t &count);
    int32_t GetMessageText(int32_t number, QByteArray &kind, QByteArray &text);
    int32_t GetEditSetHandle(int32_t number, int32_t &set, int32_t &edit);
    int32_t GetEditName(int32_t set, int32_t edit, QByteArray &name);
    int32_t GetEditFieldCount(int32_t set, int32_t edit, int32_t &fieldCount);
    int32_t GetEditInfo(int32_t set, int32_t edit, const QByteArray &key, QByteArray &text);
    // The edit's description and its correction help, laid out in lines of
    // lineWidth ended by CR LF, in a buffer of bufferLength; "" when it has none.
    int32_t GetEditDescript(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength, QByteArray &text);
    int32_t GetEditHelp(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength, QByteArray &text);

private:
    QFunctionPointer function(const char *name);
    template <typename R, typename... Args>
    R call(const char *name, Args... args)
    {
        using F = R (*)(Args...);
        return reinterpret_cast<F>(function(name))(args...);
    }

    QLibrary m_library;
    // By name, found without making a key: the record copy calls the
    // engine hundreds of times for each abstract.
    std::map<std::string, QFunctionPointer, std::less<>> m_functions;
};

// The engine the bridge calls: the library at EngineLibraryPath(), made at
// the first use. Tests point it elsewhere before the first use.
EngineLibrary &Engine();
QString EngineLibraryPath();
void SetEngineLibraryPath(const QString &path);
