#pragma once
// Stages one case: picks the schema from site, histology and discriminator,
// fills the context from the inputs (defaults for blank ones), checks each
// input against its table and runs the schema's mappings. One Stager is
// reused case after case; staging allocates nothing once it has warmed up.
#include "CsAlgorithm.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace csstaging {

struct StagingError {
    enum Kind { InvalidInput, NoMatch, ErrorEndpoint, TooDeep };
    Kind kind = NoMatch;
    int table = -1;
    const TablePath* path = nullptr;   // the mapping's table path (its renames)
    int column = -1;                   // ErrorEndpoint: the endpoint column
    KeyId input = NoKey;               // InvalidInput: the input
    std::string_view message;          // ErrorEndpoint: the table's text
};

enum class StageResult { Staged, MissingSiteOrHistology, NoSchema, MultipleSchemas };

class Stager {
public:
    explicit Stager(std::shared_ptr<const Algorithm> algorithm);

    const Algorithm& algorithm() const { return *alg_; }

    // Inputs by key; a value is read, not copied: it must stay valid until
    // stage() has returned and the outputs have been read.
    void clearInputs();
    void setInput(KeyId key, std::string_view value);
    bool setInput(std::string_view key, std::string_view value);
    std::string_view input(KeyId key) const;

    // The schema that site, histology and discriminator (ssf25) select:
    // its index, -1 none, -2 more than one.
    int selectSchema() const;
    int selectSchema(std::string_view site, std::string_view hist, std::string_view ssf25) const;

    StageResult stage();

    int schema() const { return schema_; }
    std::string_view output(KeyId key) const;
    std::string_view output(std::string_view key) const;
    const std::vector<StagingError>& errors() const { return errors_; }
    // The context key that a table's key is written to on a path.
    static KeyId outputKey(const TablePath* path, KeyId tableKey);

    // "Current year" of the year-validation rows; the clock's year by default.
    void setCurrentYear(int year);

    // Whether a value is accepted by the table that validates an input.
    bool accepts(int schema, KeyId key, std::string_view value);
    // The same for the first schema that has the input (site and histology
    // are validated alike by every schema).
    bool validCode(KeyId key, std::string_view value);

private:
    int firstMatch(const Table& t, const TablePath* path) const;
    bool alternativeMatches(const Alternative& a, std::string_view v) const;
    void runTable(int table, const TablePath& path, int depth);
    bool rowInError(const Table& t, const TablePath& path, const Endpoint* ends) const;
    void runMapping(const Mapping& m);
    static KeyId inputKey(const TablePath* path, KeyId tableKey);
    void blankOutputs();

    std::shared_ptr<const Algorithm> alg_;
    std::vector<std::string_view> inputs_;
    std::vector<char> given_;
    std::vector<std::string_view> context_;
    std::vector<StagingError> errors_;
    std::string year_;
    int schema_ = -1;
    KeyId site_, hist_, ssf25_, yearKey_;
};

std::string_view trimBlanks(std::string_view s);
bool isDigits(std::string_view s);

}  // namespace csstaging
