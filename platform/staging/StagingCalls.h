#pragma once
// The calls of the Collaborative Staging library csdllvb as the program
// makes them: a buffer of n bytes is a QByteArray of size n, handed over
// whole; the library writes at most n - 1 bytes and a NUL. The bound
// library loads csdllvb and each function by name at its first call; a
// missing library or function throws StagingUnavailable naming it, and the
// caller stops. Tests install a recording fake.
#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <stdexcept>

namespace staging {

constexpr int CardSize = 2204;

class StagingUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Calls
{
public:
    virtual ~Calls() = default;
    virtual int32_t get_schema_number(QByteArray site, QByteArray histology) = 0;
    virtual int32_t get_number_of_rows(int32_t schema, int32_t table) = 0;
    virtual int32_t get_table_pattern(int32_t schema, int32_t table, QByteArray &buffer) = 0;
    virtual int32_t get_table_title(int32_t schema, int32_t table, QByteArray &buffer) = 0;
    virtual int32_t get_table_subtitle(int32_t schema, int32_t table, QByteArray &buffer) = 0;
    virtual int32_t get_description_string(int32_t schema, int32_t table, int32_t row, QByteArray &buffer) = 0;
    virtual int32_t get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, QByteArray &buffer) = 0;
    virtual int32_t get_number_of_notes(int32_t schema, int32_t table) = 0;
    virtual int32_t get_number_of_footnotes(int32_t schema, int32_t table) = 0;
    virtual int32_t get_table_note(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) = 0;
    virtual int32_t get_table_footnote(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) = 0;
    // card: CardSize bytes, read and written in place.
    virtual int32_t calculate(QByteArray &card) = 0;
    virtual int32_t get_version(QByteArray &buffer) = 0;
    virtual int32_t get_display_code(int32_t table, QByteArray &code, QByteArray &buffer) = 0;
};

// csdllvb in a folder, bound by name at the first call of each function.
class BoundLibrary : public Calls
{
public:
    explicit BoundLibrary(const QString &folder);
    int32_t get_schema_number(QByteArray site, QByteArray histology) override;
    int32_t get_number_of_rows(int32_t schema, int32_t table) override;
    int32_t get_table_pattern(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_table_title(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_table_subtitle(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_description_string(int32_t schema, int32_t table, int32_t row, QByteArray &buffer) override;
    int32_t get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, QByteArray &buffer) override;
    int32_t get_number_of_notes(int32_t schema, int32_t table) override;
    int32_t get_number_of_footnotes(int32_t schema, int32_t table) override;
    int32_t get_table_note(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) override;
    int32_t get_table_footnote(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) override;
    int32_t calculate(QByteArray &card) override;
    int32_t get_version(QByteArray &buffer) override;
    int32_t get_display_code(int32_t table, QByteArray &code, QByteArray &buffer) override;

private:
    // The function's address, bound at its first call.
    QFunctionPointer function(const char *name);
    template <typename F>
    F bind(const char *name) { return reinterpret_cast<F>(function(name)); }

    QLibrary m_library;
    std::map<QByteArray, QFunctionPointer> m_functions;
};

// A fake that records each call (its name and integer arguments) and
// answers from a script: a result by function name (0 when none) and the
// text it writes into the buffer, cut to the buffer's rule.
class RecordingCalls : public Calls
{
public:
    struct Call {
        QByteArray name;
        QList<int32_t> numbers;   // integer arguments, then the buffer's length
        QByteArray text;          // the text argument(s), joined by '|'
    };
    QList<Call> calls;
    std::map<QByteArray, int32_t> results;
    std::map<QByteArray, QByteArray> texts;
    QByteArray cardAnswer;        // written over the card when not empty

    int32_t get_schema_number(QByteArray site, QByteArray histology) override;
    int32_t get_number_of_rows(int32_t schema, int32_t table) override;
    int32_t get_table_pattern(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_table_title(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_table_subtitle(int32_t schema, int32_t table, QByteArray &buffer) override;
    int32_t get_description_string(int32_t schema, int32_t table, int32_t row, QByteArray &buffer) override;
    int32_t get_code_string(int32_t schema, int32_t table, int32_t row, int32_t column, QByteArray &buffer) override;
    int32_t get_number_of_notes(int32_t schema, int32_t table) override;
    int32_t get_number_of_footnotes(int32_t schema, int32_t table) override;
    int32_t get_table_note(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) override;
    int32_t get_table_footnote(int32_t schema, int32_t table, int32_t number, QByteArray &buffer) override;
    int32_t calculate(QByteArray &card) override;
    int32_t get_version(QByteArray &buffer) override;
    int32_t get_display_code(int32_t table, QByteArray &code, QByteArray &buffer) override;

private:
    int32_t answer(const char *name, QList<int32_t> numbers, QByteArray *buffer, QByteArray text = {});
};

// The calls the program uses: the installed ones, else csdllvb in the
// program's own folder. Installing nullptr puts the bound library back.
Calls &StagingCalls();
void InstallStagingCalls(Calls *calls);

// The version text as the About box reads it: a buffer of n bytes.
QByteArray ReadVersion(int n);

} // namespace staging
