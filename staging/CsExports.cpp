// The exported calls: argument checks, the algorithm read once at the first
// call that needs it, and texts copied into the caller's buffers.
#include "csdllvb.h"

#include "CsDataLocation.h"
#include "CsDatacard.h"
#include "CsSchemaTables.h"

#include <climits>
#include <cstring>
#include <mutex>

using namespace csstaging;

namespace {

constexpr const char* LibraryVersion = "020550";
constexpr int32_t MaxCount = 32767;

// After a failed load, algorithm, card and tables are all null and error holds the loader's text.
// Otherwise card and tables share the one algorithm.
struct Library {
    std::shared_ptr<const Algorithm> algorithm;
    std::string error;
    std::unique_ptr<CardStager> card;
    std::unique_ptr<SchemaTables> tables;
};

// Held by every call that uses the library. CardStager keeps the current case in its stager, so
// two calculations at once would mix their inputs.
std::mutex callMutex;

// Loads on first use. A load that returns no algorithm still counts as done, so it is not tried
// again and later calls see the same error.
Library& library()
{
    static Library lib;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        lib.algorithm = loadDefaultAlgorithm(&lib.error);
        if (!lib.algorithm) return;
        lib.card = std::make_unique<CardStager>(lib.algorithm);
        lib.tables = std::make_unique<SchemaTables>(lib.algorithm);
    });
    return lib;
}

// Accepts both NUL-terminated and fixed-length text, ending at the first NUL or after n bytes.
// Null or a length below 1 gives an empty view. The view points into the caller's memory, so it is
// good only during the call.
std::string_view argumentText(const char* text, int32_t n)
{
    if (!text || n <= 0) return {};
    return std::string_view(text, strnlen(text, size_t(n)));
}

// n counts the closing NUL: "C5091" with n = 5 is stored as "C509". Cutting the text is not an
// error and still returns 0.
int32_t putText(char* buffer, int32_t n, std::string_view text)
{
    if (!buffer || n <= 0) return CSDLLVB_BAD_ARGUMENT;
    size_t count = std::min(text.size(), size_t(n - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return 0;
}

// Runs f(tables, table) for a known schema table, or gives the failure.
template <typename F>
int32_t withTable(int32_t schema, int32_t table, F f)
{
    // Held until f has returned, so the copying into the caller's buffer is covered too.
    std::lock_guard<std::mutex> lock(callMutex);
    Library& lib = library();
    if (!lib.tables) return CSDLLVB_NO_DATA;
    const Table* t = lib.tables->table(schema, table);
    if (!t) return CSDLLVB_NOT_FOUND;
    return f(*lib.tables, *t);
}

// A count above MaxCount is reported as MaxCount, so 40000 gives 32767.
int32_t count(size_t n) { return int32_t(std::min(n, size_t(MaxCount))); }

}  // namespace

int32_t CStage_VB_get_schema_number(char* site, int32_t siteLength, char* histology, int32_t histologyLength)
{
    std::lock_guard<std::mutex> lock(callMutex);
    Library& lib = library();
    // Without data this call answers as if no schema fitted, unlike the table calls, which return
    // CSDLLVB_NO_DATA.
    if (!lib.card) return CSDLLVB_NOT_FOUND;
    int s = lib.card->schemaFor(argumentText(site, siteLength), argumentText(histology, histologyLength));
    // schemaFor gives an index into schemas(); the caller gets the schema's own number instead.
    return s < 0 ? CSDLLVB_NOT_FOUND : lib.algorithm->schemas()[size_t(s)].number;
}

int32_t CStage_VB_get_number_of_rows(int32_t schema, int32_t table)
{
    return withTable(schema, table, [](const SchemaTables&, const Table& t) { return count(size_t(t.rowCount)); });
}

int32_t CStage_VB_get_table_pattern(int32_t schema, int32_t table, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        return putText(buffer, n, SchemaTables::pattern(t));
    });
}

int32_t CStage_VB_get_table_title(int32_t schema, int32_t table, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables& st, const Table&) {
        // The title comes from the schema, and the table's own title is given out as the subtitle.
        // s is used without a null test, relying on withTable having found a table under the same
        // schema number.
        const Schema* s = st.schema(schema);
        return putText(buffer, n, s->title.empty() ? s->name : s->title);
    });
}

int32_t CStage_VB_get_table_subtitle(int32_t schema, int32_t table, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        return putText(buffer, n, t.title.empty() ? t.subtitle : t.title);
    });
}

int32_t CStage_VB_get_description_string(int32_t schema, int32_t table, int32_t row, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        std::string text;
        // The cast gives both returns the type int32_t, which a lambda without a declared return
        // type requires. On this path the caller's buffer is left untouched.
        if (!SchemaTables::description(t, row, &text)) return int32_t(CSDLLVB_NOT_FOUND);
        return putText(buffer, n, text);
    });
}

int32_t CStage_VB_get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, char* buffer,
                                  int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        std::string text;
        if (!SchemaTables::code(t, row, column, &text)) return int32_t(CSDLLVB_NOT_FOUND);
        return putText(buffer, n, text);
    });
}

int32_t CStage_VB_get_number_of_notes(int32_t schema, int32_t table)
{
    return withTable(schema, table,
                     [](const SchemaTables&, const Table& t) { return count(SchemaTables::notes(t).size()); });
}

int32_t CStage_VB_get_number_of_footnotes(int32_t schema, int32_t table)
{
    return withTable(schema, table,
                     [](const SchemaTables&, const Table& t) { return count(SchemaTables::footnotes(t).size()); });
}

int32_t CStage_VB_get_table_note(int32_t schema, int32_t table, int32_t number, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        auto notes = SchemaTables::notes(t);
        // Notes are numbered from 1: with three notes, 1 to 3 are valid and number 1 reads
        // notes[0]. Testing for less than 1 first keeps a negative number from turning into a huge
        // size_t.
        if (number < 1 || size_t(number) > notes.size()) return int32_t(CSDLLVB_NOT_FOUND);
        return putText(buffer, n, notes[size_t(number - 1)]);
    });
}

int32_t CStage_VB_get_table_footnote(int32_t schema, int32_t table, int32_t number, char* buffer, int32_t n)
{
    return withTable(schema, table, [&](const SchemaTables&, const Table& t) {
        auto notes = SchemaTables::footnotes(t);
        // Footnotes are numbered from 1 as well, separately from the notes.
        if (number < 1 || size_t(number) > notes.size()) return int32_t(CSDLLVB_NOT_FOUND);
        return putText(buffer, n, notes[size_t(number - 1)]);
    });
}

int32_t CStage_VB_calculate(unsigned char* card)
{
    // Tested before anything else because even the failure report is written into the card.
    if (!card) return CSDLLVB_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(callMutex);
    Library& lib = library();
    if (!lib.card) {
        writeCardFailure(card, flags::NoSchema, "The Collaborative Staging data could not be read: " + lib.error);
        return CSDLLVB_NO_DATA;
    }
    // The card is filled in either case: with results, or with the flags and message that explain
    // the failure.
    return lib.card->calculate(card) == 0 ? 0 : CSDLLVB_NOT_FOUND;
}

int32_t CStage_VB_get_version(char* buffer, int32_t n)
{
    // Needs neither the lock nor the archive, so it works even when the data cannot be loaded.
    return putText(buffer, n, LibraryVersion);
}

int32_t CStage_VB_get_display_code(int32_t table, char* code, int32_t codeLength, char* buffer, int32_t n)
{
    // A bad buffer is refused here before the archive is loaded; the calls through withTable look
    // up the table first.
    if (!buffer || n <= 0) return CSDLLVB_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(callMutex);
    Library& lib = library();
    if (!lib.tables) return CSDLLVB_NO_DATA;
    std::string text;
    if (!lib.tables->displayCode(table, argumentText(code, codeLength), &text)) return CSDLLVB_NOT_FOUND;
    return putText(buffer, n, text);
}
