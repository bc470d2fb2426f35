/*
 * Puts each call to the staging library behind one replaceable set of methods. The bound form
 * looks an export up by name, casts its address to a function type, passes raw pointers with their
 * lengths and hands the return value back uninterpreted. The recording form sends the same export
 * names through a single routine that logs the call and plays back a script. StagingCalls chooses
 * between the two each time it is called, through one pointer shared by the whole program.
 */
#include "StagingCalls.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace staging {

namespace {
using TextFn = int32_t (*)(char *, int32_t, char *, int32_t);
using TwoFn = int32_t (*)(int32_t, int32_t);
using TwoBufFn = int32_t (*)(int32_t, int32_t, char *, int32_t);
using ThreeBufFn = int32_t (*)(int32_t, int32_t, int32_t, char *, int32_t);
using FourBufFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t, char *, int32_t);
using CardFn = int32_t (*)(unsigned char *);
using BufFn = int32_t (*)(char *, int32_t);
using DisplayFn = int32_t (*)(int32_t, char *, int32_t, char *, int32_t);

int32_t length(const QByteArray &b) { return int32_t(b.size()); }
} // namespace

// Only the path is built here; a missing library shows up at the first call. The name has no
// suffix because QLibrary tries the platform's own.
BoundLibrary::BoundLibrary(const QString &folder) : m_library(QDir(folder).filePath(QStringLiteral("csdllvb"))) {}

// Gives a non-null address or throws, which is why the wrappers call the result untested. Only
// successes are stored, so a call after a failure tries to load or resolve again.
QFunctionPointer BoundLibrary::function(const char *name)
{
    // Keys are QByteArray, so names match by content and not by pointer.
    auto known = m_functions.find(name);
    if (known != m_functions.end())
        return known->second;
    if (!m_library.isLoaded() && !m_library.load())
        throw StagingUnavailable(QStringLiteral("The Collaborative Staging library csdllvb cannot be loaded: %1")
                                     .arg(m_library.errorString())
                                     .toStdString());
    QFunctionPointer f = m_library.resolve(name);
    if (!f)
        throw StagingUnavailable(
            QStringLiteral("The Collaborative Staging library csdllvb has no function %1.").arg(QLatin1String(name)).toStdString());
    m_functions.emplace(name, f);
    return f;
}

// The arguments come by value because the library takes writable pointers: data() detaches the
// copies, so nothing written there reaches the caller's arrays.
int32_t BoundLibrary::get_schema_number(QByteArray site, QByteArray histology)
{
    // The cast inside bind is unchecked. The alias must match the export's real signature, or the
    // code compiles and passes the wrong arguments.
    return bind<TextFn>("CStage_VB_get_schema_number")(site.data(), length(site), histology.data(), length(histology));
}
int32_t BoundLibrary::get_number_of_rows(int32_t schema, int32_t table)
{
    return bind<TwoFn>("CStage_VB_get_number_of_rows")(schema, table);
}
int32_t BoundLibrary::get_table_pattern(int32_t schema, int32_t table, QByteArray &buffer)
{
    // The buffer's current size is the capacity the library is told, so the caller must size it
    // beforehand; nothing here grows it.
    return bind<TwoBufFn>("CStage_VB_get_table_pattern")(schema, table, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_table_title(int32_t schema, int32_t table, QByteArray &buffer)
{
    return bind<TwoBufFn>("CStage_VB_get_table_title")(schema, table, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_table_subtitle(int32_t schema, int32_t table, QByteArray &buffer)
{
    return bind<TwoBufFn>("CStage_VB_get_table_subtitle")(schema, table, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_description_string(int32_t schema, int32_t table, int32_t row, QByteArray &buffer)
{
    return bind<ThreeBufFn>("CStage_VB_get_description_string")(schema, table, row, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, QByteArray &buffer)
{
    // All four indexes are int32_t, so the compiler would not notice row and column being swapped.
    return bind<FourBufFn>("CStage_VB_get_code_string")(schema, table, row, column, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_number_of_notes(int32_t schema, int32_t table)
{
    return bind<TwoFn>("CStage_VB_get_number_of_notes")(schema, table);
}
int32_t BoundLibrary::get_number_of_footnotes(int32_t schema, int32_t table)
{
    return bind<TwoFn>("CStage_VB_get_number_of_footnotes")(schema, table);
}
int32_t BoundLibrary::get_table_note(int32_t schema, int32_t table, int32_t number, QByteArray &buffer)
{
    return bind<ThreeBufFn>("CStage_VB_get_table_note")(schema, table, number, buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_table_footnote(int32_t schema, int32_t table, int32_t number, QByteArray &buffer)
{
    return bind<ThreeBufFn>("CStage_VB_get_table_footnote")(schema, table, number, buffer.data(), length(buffer));
}
int32_t BoundLibrary::calculate(QByteArray &card)
{
    // The library reads and writes the whole card: never hand it less.
    if (card.size() != CardSize)
        throw std::invalid_argument("The staging data card must hold 2204 bytes.");
    // Bound after the size test, so a card of the wrong size throws std::invalid_argument even
    // where the library is missing.
    auto f = bind<CardFn>("CStage_VB_calculate");
    return f(reinterpret_cast<unsigned char *>(card.data()));
}
int32_t BoundLibrary::get_version(QByteArray &buffer)
{
    return bind<BufFn>("CStage_VB_get_version")(buffer.data(), length(buffer));
}
int32_t BoundLibrary::get_display_code(int32_t table, QByteArray &code, QByteArray &buffer)
{
    // Here code is the caller's own array, so anything the library writes into it stays visible to
    // the caller.
    return bind<DisplayFn>("CStage_VB_get_display_code")(table, code.data(), length(code), buffer.data(),
                                                          length(buffer));
}

// ---- The recording fake ----------------------------------------------------

int32_t RecordingCalls::answer(const char *name, QList<int32_t> numbers, QByteArray *buffer, QByteArray text)
{
    // Arguments 3, 1, 2 with a 50-byte buffer are logged as 3, 1, 2, 50, so a test can check the
    // size offered.
    if (buffer)
        numbers.append(length(*buffer));
    calls.append({name, numbers, text});
    // An empty buffer has no room even for the NUL. The call is still logged and still returns its
    // scripted result.
    if (buffer && !buffer->isEmpty()) {
        const QByteArray t = texts.count(name) ? texts.at(name) : QByteArray();
        // One byte is held back for the NUL: the text ABCDEF in a 5-byte buffer gives n = min(6,
        // 4) = 4, so ABCD and the NUL are stored.
        const int n = std::min<int>(t.size(), buffer->size() - 1);
        // Swapping n bytes for n bytes keeps the buffer's size; bytes after the NUL keep their old
        // contents.
        buffer->replace(0, n, t.left(n));
        (*buffer)[n] = '\0';
    }
    return results.count(name) ? results.at(name) : 0;
}

int32_t RecordingCalls::get_schema_number(QByteArray site, QByteArray histology)
{
    return answer("CStage_VB_get_schema_number", {}, nullptr, site + '|' + histology);
}
int32_t RecordingCalls::get_number_of_rows(int32_t schema, int32_t table)
{
    return answer("CStage_VB_get_number_of_rows", {schema, table}, nullptr);
}
int32_t RecordingCalls::get_table_pattern(int32_t schema, int32_t table, QByteArray &buffer)
{
    return answer("CStage_VB_get_table_pattern", {schema, table}, &buffer);
}
int32_t RecordingCalls::get_table_title(int32_t schema, int32_t table, QByteArray &buffer)
{
    return answer("CStage_VB_get_table_title", {schema, table}, &buffer);
}
int32_t RecordingCalls::get_table_subtitle(int32_t schema, int32_t table, QByteArray &buffer)
{
    return answer("CStage_VB_get_table_subtitle", {schema, table}, &buffer);
}
int32_t RecordingCalls::get_description_string(int32_t schema, int32_t table, int32_t row, QByteArray &buffer)
{
    return answer("CStage_VB_get_description_string", {schema, table, row}, &buffer);
}
int32_t RecordingCalls::get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, QByteArray &buffer)
{
    return answer("CStage_VB_get_code_string", {schema, table, row, column}, &buffer);
}
int32_t RecordingCalls::get_number_of_notes(int32_t schema, int32_t table)
{
    return answer("CStage_VB_get_number_of_notes", {schema, table}, nullptr);
}
int32_t RecordingCalls::get_number_of_footnotes(int32_t schema, int32_t table)
{
    return answer("CStage_VB_get_number_of_footnotes", {schema, table}, nullptr);
}
int32_t RecordingCalls::get_table_note(int32_t schema, int32_t table, int32_t number, QByteArray &buffer)
{
    return answer("CStage_VB_get_table_note", {schema, table, number}, &buffer);
}
int32_t RecordingCalls::get_table_footnote(int32_t schema, int32_t table, int32_t number, QByteArray &buffer)
{
    return answer("CStage_VB_get_table_footnote", {schema, table, number}, &buffer);
}
int32_t RecordingCalls::calculate(QByteArray &card)
{
    // Logged before the overwrite below, so the record holds the card as it came in. Unlike the
    // bound library, the fake accepts a card of another size.
    const int32_t r = answer("CStage_VB_calculate", {int32_t(card.size())}, nullptr, card);
    // Both sides are cut to the shorter length, so the card keeps its size: a 10-byte answer
    // replaces bytes 0 to 9 of a 2204-byte card.
    if (!cardAnswer.isEmpty())
        card.replace(0, std::min(card.size(), cardAnswer.size()), cardAnswer.left(card.size()));
    return r;
}
int32_t RecordingCalls::get_version(QByteArray &buffer)
{
    return answer("CStage_VB_get_version", {}, &buffer);
}
int32_t RecordingCalls::get_display_code(int32_t table, QByteArray &code, QByteArray &buffer)
{
    return answer("CStage_VB_get_display_code", {table}, &buffer, code);
}

// ---- The calls in use ------------------------------------------------------

namespace {
// Not owned: the installer keeps the object alive until something else, or nullptr, is installed.
Calls *installed = nullptr;
}

Calls &StagingCalls()
{
    if (installed)
        return *installed;
    // Created at the first call without an installed object, then kept with its cached addresses.
    // The application object must exist by then, because applicationDirPath needs it.
    static std::unique_ptr<BoundLibrary> bound;
    if (!bound)
        bound = std::make_unique<BoundLibrary>(QCoreApplication::applicationDirPath());
    return *bound;
}

void InstallStagingCalls(Calls *calls) { installed = calls; }

QByteArray ReadVersion(int n)
{
    // All n bytes are returned, so the caller must stop at the first NUL. Bytes the library leaves
    // unwritten read as NUL.
    QByteArray buffer(n, '\0');
    StagingCalls().get_version(buffer);
    return buffer;
}

} // namespace staging
