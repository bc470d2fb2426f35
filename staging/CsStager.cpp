/*
 * Stages a case by running values through decision tables. Inputs are kept as views in inputs_,
 * and stage() copies those views into context_, one slot per key, which the tables then read and
 * write. firstMatch() finds the row of a table that fits the context, and runTable() applies that
 * row's endpoints, which may jump to further tables. Since each table sees what earlier ones
 * wrote, the order of mappings and tables is part of the result. Problems are collected in errors_
 * and do not stop the run.
 */
#include "CsStager.h"

#include <ctime>

namespace csstaging {

namespace {
constexpr int MaxJumpDepth = 32;   // a cycle of jumps in damaged data ends here
// Sizes the arrays on the stack in firstMatch(); a table with more input columns than this matches
// no row.
constexpr size_t MaxInputs = 16;
constexpr std::string_view Blank = " ";
constexpr std::string_view ErrorMark = "ERROR";   // a descriptor's starting value
}

// An empty text is not a number: the result is false.
bool isDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// alg_ is declared first in the class and so is initialized first; the other initializers read it.
// The three vectors get a slot for each key, which lets a KeyId serve as index.
Stager::Stager(std::shared_ptr<const Algorithm> algorithm)
    : alg_(std::move(algorithm)),
      inputs_(size_t(alg_->keyCount())),
      given_(size_t(alg_->keyCount())),
      context_(size_t(alg_->keyCount())),
      site_(alg_->key("site")), hist_(alg_->key("hist")), ssf25_(alg_->key("ssf25")),
      yearKey_(alg_->key("ctx_year_current"))
{
    errors_.reserve(64);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    setCurrentYear(tm.tm_year + 1900);
}

// stage() puts a view of year_ into the context, so set the year before stage(), not between it
// and the reading of outputs.
void Stager::setCurrentYear(int year) { year_ = std::to_string(year); }

// The given_ flags must be cleared along with the values, or an input left out of the next case
// would count as a given blank and lose its default.
void Stager::clearInputs()
{
    for (auto& v : inputs_) v = {};
    for (auto& g : given_) g = 0;
}

// Even an empty value marks the input as given, which keeps its default from being used. A key out
// of range is ignored.
void Stager::setInput(KeyId key, std::string_view value)
{
    if (key >= 0 && size_t(key) < inputs_.size()) {
        inputs_[size_t(key)] = value;
        given_[size_t(key)] = 1;
    }
}

bool Stager::setInput(std::string_view key, std::string_view value)
{
    KeyId k = alg_->key(key);
    if (k == NoKey) return false;
    setInput(k, value);
    return true;
}

std::string_view Stager::input(KeyId key) const
{
    return key >= 0 && size_t(key) < inputs_.size() ? inputs_[size_t(key)] : std::string_view();
}

std::string_view Stager::output(KeyId key) const
{
    return key >= 0 && size_t(key) < context_.size() ? context_[size_t(key)] : std::string_view();
}

std::string_view Stager::output(std::string_view key) const { return output(alg_->key(key)); }

// Renames run from context to table for inputs, so the search is on "to" and the answer is "from";
// outputKey() goes the other way. The first mapping that fits wins, and a key without one keeps
// its name.
KeyId Stager::inputKey(const TablePath* path, KeyId tableKey)
{
    if (path)
        for (const KeyMapping& m : path->inputMapping)
            if (m.to == tableKey) return m.from;
    return tableKey;
}

KeyId Stager::outputKey(const TablePath* path, KeyId tableKey)
{
    if (path)
        for (const KeyMapping& m : path->outputMapping)
            if (m.from == tableKey) return m.to;
    return tableKey;
}

// A bound is either a fixed text or the current value of a context key, as with a year that may
// not exceed the current one.
bool Stager::alternativeMatches(const Alternative& a, std::string_view v) const
{
    std::string_view lo = a.loKey >= 0 ? context_[size_t(a.loKey)] : a.lo;
    if (!a.range) return v == lo;
    std::string_view hi = a.hiKey >= 0 ? context_[size_t(a.hiKey)] : a.hi;
    // Codes are fixed-width: a range holds only values of its own width.
    if (v.size() != lo.size() || v.size() != hi.size()) return false;
    // Between "000" and "999" the text "0A7" would fit by character order, so numeric bounds
    // refuse a value that is not all digits.
    if (isDigits(lo) && isDigits(hi) && !isDigits(v)) return false;
    // At equal width, character order is also numeric order: "007" lies between "005" and "010",
    // while "7" was turned away by its width.
    return lo <= v && v <= hi;
}

// Returns the first row, from 0, in which each input column fits, or -1. Within a column one
// fitting alternative is enough. Row order therefore decides between overlapping rows. A null path
// means the table's keys are used without renaming.
int Stager::firstMatch(const Table& t, const TablePath* path) const
{
    const size_t nIn = t.inputColumns.size();
    if (nIn > MaxInputs) return -1;
    std::string_view values[MaxInputs];
    uint64_t bits[MaxInputs];
    bool digits[MaxInputs];
    for (size_t i = 0; i < nIn; ++i) {
        values[i] = trimBlanks(context_[size_t(inputKey(path, t.columns[size_t(t.inputColumns[i])].key))]);
        // A 64-bit word has room for eight bytes, so longer values are not packed.
        bits[i] = values[i].size() <= 8 ? packCode(values[i]) : 0;
        digits[i] = isDigits(values[i]);
    }
    const Pattern* p = t.patterns.data();
    const Alternative* alts = t.alternatives.data();
    // Patterns lie row after row, nIn to a row, so p must advance with each row, also when a row
    // fails at its first column.
    for (int row = 0; row < t.rowCount; ++row, p += nIn) {
        bool all = true;
        for (size_t i = 0; i < nIn && all; ++i) {
            const Pattern& pat = p[i];
            if (pat.any) continue;
            bool one = false;
            const Alternative* a = alts + pat.first;
            for (uint32_t k = 0; k < pat.count && !one; ++k, ++a) {
                // The quick form of the test in alternativeMatches(): same length, both bounds
                // inclusive, and no mixed text between numeric bounds. Alternatives that are not
                // packed, such as those with a bound in the context, take the slow way.
                if (a->packed)
                    one = a->length == values[i].size() && a->loBits <= bits[i] && bits[i] <= a->hiBits
                        && (digits[i] || !a->digits);
                else
                    one = alternativeMatches(*a, values[i]);
            }
            all = one;
        }
        if (all) return row;
    }
    return -1;
}

// Two kinds of empty output: "" (not set, or emptied where nothing went
// wrong) and the blank " " that marks a value lost to an error: an ERROR
// cell, a table without a matching row, or an empty VALUE in a row that
// reads an error mark or reports an error itself. Later tables and the
// published cases tell the two apart.
bool Stager::rowInError(const Table& t, const TablePath& path, const Endpoint* ends) const
{
    // Values are compared untrimmed here, since trimming would turn the blank that marks an error
    // into the harmless empty text.
    for (int c : t.inputColumns) {
        std::string_view v = context_[size_t(inputKey(&path, t.columns[size_t(c)].key))];
        if (v == Blank || v == ErrorMark) return true;
    }
    for (size_t j = 0; j < t.endpointColumns.size(); ++j)
        if (ends[j].kind == Endpoint::Error) return true;
    return false;
}

void Stager::runTable(int tableIndex, const TablePath& path, int depth)
{
    // The first table runs at depth 0, so a chain may reach depth 32; the next jump is recorded as
    // TooDeep and leaves the outputs as they are.
    if (depth > MaxJumpDepth) {
        errors_.push_back({StagingError::TooDeep, tableIndex, &path, -1, NoKey, {}});
        return;
    }
    const Table& t = alg_->table(tableIndex);
    int row = firstMatch(t, &path);
    if (row < 0) {
        errors_.push_back({StagingError::NoMatch, tableIndex, &path, -1, NoKey, {}});
        for (int c : t.endpointColumns) {
            std::string_view& out = context_[size_t(outputKey(&path, t.columns[size_t(c)].key))];
            // An output that already has a value, such as a default or an earlier table's result,
            // keeps it when no row matches.
            if (out.empty()) out = Blank;
        }
        return;
    }
    const size_t nOut = t.endpointColumns.size();
    const Endpoint* ends = t.endpoints.data() + size_t(row) * nOut;
    // Must be settled before the loop: the endpoints below may overwrite context keys that this
    // table reads as its inputs.
    const bool inError = rowInError(t, path, ends);
    int lastJump = -1;
    for (size_t j = 0; j < nOut; ++j) {
        const Endpoint& e = ends[j];
        std::string_view& out = context_[size_t(outputKey(&path, t.columns[size_t(t.endpointColumns[j])].key))];
        switch (e.kind) {
        case Endpoint::Value:
            // A template copies what the other key holds at this moment, so a column can pick up a
            // value set by a column before it.
            if (e.templateKey >= 0) out = context_[size_t(e.templateKey)];
            else out = e.text.empty() && inError ? Blank : e.text;
            break;
        case Endpoint::Jump:
            // Several columns of a row often jump to one table: run it once.
            if (e.jumpTable != lastJump) runTable(e.jumpTable, path, depth + 1);
            // Just the latest jump is remembered: targets A, A, B run A once and B once, but A, B,
            // A runs A twice.
            lastJump = e.jumpTable;
            break;
        case Endpoint::Error:
            errors_.push_back({StagingError::ErrorEndpoint, tableIndex, &path, t.endpointColumns[j], NoKey, e.text});
            // A descriptor that starts as the error mark keeps it, so the
            // tables after this one see the error (a blank would read as
            // "no descriptor").
            if (out != ErrorMark) out = Blank;
            break;
        // Neither kind writes an output, and the loop goes on with the next column.
        case Endpoint::Match:
        case Endpoint::Stop:
            break;
        }
    }
}

// The mapping runs if all its inclusion tables match and none of its exclusion tables does. Both
// tests come before the initial values are written, so a mapping that is passed over leaves the
// context untouched.
void Stager::runMapping(const Mapping& m)
{
    for (const TablePath& inc : m.inclusionTables)
        if (firstMatch(alg_->table(inc.table), &inc) < 0) return;
    for (const TablePath& exc : m.exclusionTables)
        if (firstMatch(alg_->table(exc.table), &exc) >= 0) return;
    // clearsToBlank takes precedence over a template, and a template over the fixed value.
    for (const ContextValue& v : m.initialContext)
        context_[size_t(v.key)] = m.clearsToBlank ? Blank
                                  : v.templateKey >= 0 ? context_[size_t(v.templateKey)] : v.value;
    for (const TablePath& p : m.tables) runTable(p.table, p, 0);
}

// Trims the inputs first, because the other overload hands the site to schemasForSite() exactly as
// it receives it.
int Stager::selectSchema() const
{
    return selectSchema(trimBlanks(input(site_)), trimBlanks(input(hist_)), trimBlanks(input(ssf25_)));
}

int Stager::selectSchema(std::string_view site, std::string_view hist, std::string_view ssf25) const
{
    // Selection reads only these three keys; a scratch context keeps the
    // stager's own untouched.
    Stager& self = const_cast<Stager&>(*this);
    // ssf25 may be missing from the algorithm and is checked for; site and histology are used as
    // indexes unchecked, so the algorithm must define both.
    std::string_view saved[3] = {context_[size_t(site_)], context_[size_t(hist_)],
                                 ssf25_ >= 0 ? context_[size_t(ssf25_)] : std::string_view()};
    self.context_[size_t(site_)] = site;
    self.context_[size_t(hist_)] = hist;
    if (ssf25_ >= 0) self.context_[size_t(ssf25_)] = ssf25;
    int found = -1;
    const auto& schemas = alg_->schemas();
    // Only valid codes choose a schema: the site and the histology must
    // pass the tables that validate them as the schema's inputs.
    int checkedTable[2] = {-1, -1};
    // Remembers the last validating table for each of the two keys, so that neighbouring schemas
    // sharing a table do not repeat the lookup. This holds because site and histology stay fixed
    // during the search.
    bool checkedValid[2] = {false, false};
    auto valid = [&](const Schema& s, int which) {
        const SchemaInput* in = s.input(which == 0 ? site_ : hist_);
        if (!in || in->table < 0) return true;
        if (checkedTable[which] != in->table) {
            checkedTable[which] = in->table;
            checkedValid[which] = firstMatch(alg_->table(in->table), nullptr) >= 0;
        }
        return checkedValid[which];
    };
    // Returns whether to go on. A schema that fails a test is passed over; a second one that fits
    // sets -2 and ends the search, as more candidates could not change the answer.
    auto consider = [&](size_t i) {
        if (!valid(schemas[i], 0) || !valid(schemas[i], 1)) return true;
        if (firstMatch(alg_->table(schemas[i].selectionTable), nullptr) < 0) return true;
        if (found >= 0) { found = -2; return false; }
        found = int(i);
        return true;
    };
    if (const std::vector<int>* candidates = alg_->schemasForSite(site)) {
        for (int i : *candidates)
            if (!consider(size_t(i))) break;
    } else {
        for (size_t i = 0; i < schemas.size(); ++i)
            if (!consider(i)) break;
    }
    // Puts the three slots back, so outputs of an earlier stage() can still be read. As the
    // context changes meanwhile, two threads must not share a Stager even for this const call.
    self.context_[size_t(site_)] = saved[0];
    self.context_[size_t(hist_)] = saved[1];
    if (ssf25_ >= 0) self.context_[size_t(ssf25_)] = saved[2];
    return found;
}

// Tries the value in the context slot of its key and then restores the slot. If the table has
// further input columns, they see whatever the context holds at the time. The schema index must be
// in range.
bool Stager::accepts(int schema, KeyId key, std::string_view value)
{
    const Schema& s = alg_->schemas()[size_t(schema)];
    const SchemaInput* in = s.input(key);
    if (!in) return false;
    if (in->table < 0) return true;
    std::string_view saved = context_[size_t(key)];
    context_[size_t(key)] = trimBlanks(value);
    bool ok = firstMatch(alg_->table(in->table), nullptr) >= 0;
    context_[size_t(key)] = saved;
    return ok;
}

bool Stager::validCode(KeyId key, std::string_view value)
{
    const auto& schemas = alg_->schemas();
    for (size_t i = 0; i < schemas.size(); ++i)
        if (schemas[i].input(key)) return accepts(int(i), key, value);
    // A key that is an input of no schema has no table to refuse it.
    return true;
}

StageResult Stager::stage()
{
    errors_.clear();
    // Values of the case before must go first, since the tables would read them as if they
    // belonged to this one.
    for (auto& v : context_) v = {};
    schema_ = -1;
    // Without a schema every output is blank, as the published cases have it.
    if (trimBlanks(input(site_)).empty() || trimBlanks(input(hist_)).empty()) {
        blankOutputs();
        return StageResult::MissingSiteOrHistology;
    }
    int s = selectSchema();
    if (s < 0) blankOutputs();
    if (s == -1) return StageResult::NoSchema;
    if (s == -2) return StageResult::MultipleSchemas;
    schema_ = s;
    const Schema& schema = alg_->schemas()[size_t(s)];

    if (yearKey_ >= 0) context_[size_t(yearKey_)] = year_;
    for (const SchemaInput& in : schema.inputs) {
        std::string_view v = trimBlanks(input(in.key));
        // A default stands only for an input not given at all; a given
        // blank stays blank.
        context_[size_t(in.key)] = !given_[size_t(in.key)] && in.hasDefault ? in.defaultValue : v;
    }
    // Defaults go in before the mappings so that table results replace them.
    for (const SchemaOutput& out : schema.outputs)
        if (out.hasDefault) context_[size_t(out.key)] = out.defaultValue;
    // Checked once the whole context is filled, since a table may read other keys too, and before
    // the mappings can change it. An invalid input is recorded and staging goes on.
    for (const SchemaInput& in : schema.inputs)
        if (in.table >= 0 && firstMatch(alg_->table(in.table), nullptr) < 0)
            errors_.push_back({StagingError::InvalidInput, in.table, nullptr, -1, in.key, {}});
    for (const Mapping& m : schema.mappings) runMapping(m);
    for (const SchemaOutput& out : schema.outputs) {
        std::string_view& v = context_[size_t(out.key)];
        const BlankForm& form = alg_->blankForm(out.key);
        // Where emptyAllowed is set, "" stays as it is but " " still becomes the blank form;
        // elsewhere both do. This must come last, as the tables need the two kinds apart.
        if (trimBlanks(v).empty() && !(v.empty() && form.emptyAllowed)) v = form.blank;
    }
    return StageResult::Staged;
}

// Goes through the output keys of the whole algorithm, since there is no schema to list its own.
// Here emptyAllowed plays no part.
void Stager::blankOutputs()
{
    for (KeyId k : alg_->outputKeys()) context_[size_t(k)] = alg_->blankForm(k).blank;
}

}  // namespace csstaging
