#pragma once
// The Collaborative Staging algorithm in memory: schemas, tables and their
// mappings, read once from the published algorithm archive and indexed so
// that staging a case allocates nothing.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace csstaging {

using KeyId = int;   // an interned context key ("site", "ajcc6_t", ...)
constexpr KeyId NoKey = -1;

// One alternative of an input cell: a single value or a range lo-hi.
// A bound may be a context value ({{key}}), looked up when matching.
struct Alternative {
    std::string_view lo, hi;      // hi empty: a single value
    KeyId loKey = NoKey, hiKey = NoKey;
    bool range = false;
    // A range of digit codes (000-999) holds digit codes only: "1 2" or
    // "1/2" lie between its ends as text but are no codes of it.
    bool digits = false;
    // Codes of up to 8 bytes, packed big-endian: compared as integers.
    bool packed = false;
    uint8_t length = 0;
    uint64_t loBits = 0, hiBits = 0;
};

// A code of up to 8 bytes as a big-endian integer: equal codes give equal
// integers, and codes of one length keep their order.
inline uint64_t packCode(std::string_view s)
{
    uint64_t v = 0;
    for (char c : s) v = (v << 8) | uint8_t(c);
    return v;
}

// An input cell: '*' matches everything, otherwise one of its alternatives
// (an empty alternative matches the blank value).
struct Pattern {
    bool any = false;
    uint32_t first = 0, count = 0;   // into Table::alternatives
};

struct Endpoint {
    enum Kind : uint8_t { Value, Jump, Match, Error, Stop };
    Kind kind = Match;
    std::string_view text;           // the value, the error message
    KeyId templateKey = NoKey;       // VALUE:{{key}}: the value of that key
    int jumpTable = -1;              // JUMP: the table's index
};

struct Column {
    enum Type : uint8_t { Input, Endpoint, Description };
    KeyId key = NoKey;
    Type type = Description;
    std::string_view name;
};

struct Table {
    std::string_view id, title, subtitle, notes, footnotes;
    std::vector<Column> columns;
    std::vector<int> inputColumns;     // positions of INPUT columns
    std::vector<int> endpointColumns;  // positions of ENDPOINT columns
    std::vector<Alternative> alternatives;
    std::vector<Pattern> patterns;     // rows x inputColumns
    std::vector<Endpoint> endpoints;   // rows x endpointColumns
    std::vector<std::string_view> cells;  // rows x columns, as published
    int rowCount = 0;
};

struct KeyMapping { KeyId from = NoKey, to = NoKey; };

struct TablePath {
    int table = -1;
    std::vector<KeyMapping> inputMapping;   // schema key -> table key
    std::vector<KeyMapping> outputMapping;  // table key -> schema key
};

struct ContextValue { KeyId key = NoKey; std::string_view value; KeyId templateKey = NoKey; };

struct Mapping {
    std::string_view id;
    std::vector<ContextValue> initialContext;
    std::vector<TablePath> inclusionTables, exclusionTables, tables;
    // No tables and only keys without values: the mapping clears outputs
    // that do not apply (an invalid year) and leaves them blank.
    bool clearsToBlank = false;
};

struct SchemaInput {
    KeyId key = NoKey;
    std::string_view name, defaultValue;
    bool hasDefault = false;
    int table = -1;   // the table that validates the input, -1 none
};

struct SchemaOutput { KeyId key = NoKey; std::string_view defaultValue; bool hasDefault = false; };

// How the published cases write an output that has no value: a stored code
// (one with a NAACCR item) as blanks of its codes' width, a display text as
// one blank; a descriptor display (the prefix shown before T, N or M) may
// also stay empty when a table empties it.
struct BlankForm { std::string_view blank = " "; bool emptyAllowed = false; };

struct Schema {
    std::string_view id, name, title, notes;
    int number = -1;
    int selectionTable = -1;
    bool discriminated = false;
    std::vector<SchemaInput> inputs;
    std::vector<SchemaOutput> outputs;
    std::vector<Mapping> mappings;
    const SchemaInput* input(KeyId key) const;
};

class Algorithm {
public:
    // Reads the archive (schemas/*.json, tables/*.json). Returns null and
    // sets error when the archive cannot be read or holds damaged data.
    static std::shared_ptr<const Algorithm> load(const std::string& zipPath, std::string* error);
    // The same from files already read: name -> JSON text.
    static std::shared_ptr<const Algorithm> fromFiles(
        const std::vector<std::pair<std::string, std::string>>& files, std::string* error);

    KeyId key(std::string_view name) const;   // NoKey when unknown
    std::string_view keyName(KeyId key) const { return keyNames_[size_t(key)]; }
    int keyCount() const { return int(keyNames_.size()); }
    int tableIndex(std::string_view id) const;
    const Table& table(int index) const { return tables_[size_t(index)]; }
    const std::vector<Schema>& schemas() const { return schemas_; }
    int schemaByNumber(int number) const;
    std::string_view version() const { return version_; }
    // The blank form of an output key (every schema's outputs); one blank
    // for a key that is no output.
    const BlankForm& blankForm(KeyId key) const;
    // Every key that is an output of some schema.
    const std::vector<KeyId>& outputKeys() const { return outputKeys_; }
    // The schemas whose selection may take a site of the form Cnnn; null for
    // any other site (then every schema is a candidate).
    const std::vector<int>* schemasForSite(std::string_view site) const;

private:
    friend class AlgorithmBuilder;
    std::deque<std::string> text_;   // every string the views point into
    std::vector<std::string_view> keyNames_;
    std::unordered_map<std::string_view, KeyId> keys_;
    std::vector<Table> tables_;
    std::unordered_map<std::string_view, int> tableIds_;
    std::vector<Schema> schemas_;
    std::string_view version_;
    std::vector<std::vector<int>> siteSchemas_;   // by the site's number 0-999
    std::vector<BlankForm> blankForms_;           // by key
    std::vector<KeyId> outputKeys_;
};

}  // namespace csstaging
