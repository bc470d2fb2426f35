/*
 * Loads a staging algorithm from a zip of JSON tables and schemas and turns it into an indexed
 * form, with lookups by key, table id, site and schema number. load reads the archive into memory
 * and fromFiles runs an AlgorithmBuilder over it: tables first, then the jumps between them, then
 * schemas, and last the site index and blank forms, which need both. Names become integer keys and
 * cells are parsed once into patterns and endpoints. Their texts are views into strings the
 * Algorithm owns, so they are valid only as long as it lives. Bad data is thrown inside the
 * builder and leaves fromFiles as a null pointer with an error text.
 */
#include "CsAlgorithm.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace csstaging {

using json = nlohmann::json;

namespace {

// Drops blanks and tabs only, not line breaks. The result is a view into the same memory and lives
// no longer than the argument's text.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The size test keeps "{{}}" from counting as a template, as it has no name between the braces.
bool isTemplate(std::string_view s)
{
    return s.size() > 4 && s.substr(0, 2) == "{{" && s.substr(s.size() - 2) == "}}";
}

// Call only after isTemplate has said yes. "{{ hist }}" has 10 characters; substr(2, 6) gives "
// hist " and trimming gives "hist".
std::string_view templateName(std::string_view s) { return trimmed(s.substr(2, s.size() - 4)); }

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An absent or null member reads as an empty text; a member of another type throws, so a number is
// not silently taken for a missing value.
std::string textOf(const json& j, const char* member)
{
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("member '") + member + "' is not a text");
    return it->get<std::string>();
}

// Returns a reference into `j`, or to one shared empty list when the member is absent or null, so
// callers can loop without a test. It must not outlive `j`.
const json& arrayOf(const json& j, const char* member)
{
    static const json empty = json::array();
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_array()) throw std::runtime_error(std::string("member '") + member + "' is not a list");
    return *it;
}

}  // namespace

const SchemaInput* Schema::input(KeyId key) const
{
    for (const SchemaInput& in : inputs)
        if (in.key == key) return &in;
    return nullptr;
}

// Unlike the builder's intern, this never adds a name; an unknown one gives NoKey.
KeyId Algorithm::key(std::string_view name) const
{
    auto it = keys_.find(name);
    return it == keys_.end() ? NoKey : it->second;
}

int Algorithm::tableIndex(std::string_view id) const
{
    auto it = tableIds_.find(id);
    return it == tableIds_.end() ? -1 : it->second;
}

namespace {
// "C250" gives 250. Anything but a capital C and three digits gives -1, so a result that is not
// negative lies in 0 to 999.
int siteNumber(std::string_view site)
{
    if (site.size() != 4 || site[0] != 'C') return -1;
    int n = 0;
    for (size_t i = 1; i < 4; ++i) {
        if (site[i] < '0' || site[i] > '9') return -1;
        n = n * 10 + (site[i] - '0');
    }
    return n;
}

// Whether a cell may take a value; a cell that reads the context may.
bool mayMatch(const Table& t, const Pattern& p, std::string_view v)
{
    if (p.any) return true;
    for (uint32_t k = 0; k < p.count; ++k) {
        const Alternative& a = t.alternatives[p.first + k];
        if (!a.packed) return true;
        if (a.length == v.size() && a.loBits <= packCode(v) && packCode(v) <= a.hiBits) return true;
    }
    return false;
}
}  // namespace

const std::vector<int>* Algorithm::schemasForSite(std::string_view site) const
{
    // A null pointer means the text is no site code or no index was built. A valid site that no
    // schema takes gives an empty list instead.
    int n = siteNumber(site);
    return n < 0 || siteSchemas_.empty() ? nullptr : &siteSchemas_[size_t(n)];
}

const BlankForm& Algorithm::blankForm(KeyId key) const
{
    // Shared result for NoKey and for keys beyond the table, so callers always get a reference
    // they can read.
    static const BlankForm none;
    return key >= 0 && size_t(key) < blankForms_.size() ? blankForms_[size_t(key)] : none;
}

// Returns a position in schemas_, not the schema's number; the first match wins.
int Algorithm::schemaByNumber(int number) const
{
    for (size_t i = 0; i < schemas_.size(); ++i)
        if (schemas_[i].number == number) return int(i);
    return -1;
}

// Turns parsed JSON into the indexed form; throws std::runtime_error naming
// the file and what is wrong in it.
class AlgorithmBuilder {
public:
    explicit AlgorithmBuilder(Algorithm& a) : a_(a)
    {
        // The keys staging reads by name exist even in data that lacks them.
        for (const char* k : {"site", "hist", "ssf25", "ctx_year_current"}) intern(k);
    }

    // Stores the text in the Algorithm and returns a view of it. Views already handed out must
    // survive later calls, so text_ has to be a container that leaves its elements in place when
    // it grows.
    std::string_view keep(std::string s)
    {
        a_.text_.push_back(std::move(s));
        return a_.text_.back();
    }

    // Ids are dense positions in keyNames_, which is why findBlankForms can use them as vector
    // indexes. The map's key is the kept copy, not `name`, which may point into a temporary
    // string.
    KeyId intern(std::string_view name)
    {
        auto it = a_.keys_.find(name);
        if (it != a_.keys_.end()) return it->second;
        std::string_view kept = keep(std::string(name));
        KeyId id = KeyId(a_.keyNames_.size());
        a_.keyNames_.push_back(kept);
        a_.keys_.emplace(kept, id);
        return id;
    }

    void addTable(const json& j)
    {
        Table t;
        t.id = keep(textOf(j, "id"));
        if (t.id.empty()) throw std::runtime_error("a table has no id");
        t.title = keep(textOf(j, "title"));
        t.subtitle = keep(textOf(j, "subtitle"));
        t.notes = keep(textOf(j, "notes"));
        t.footnotes = keep(textOf(j, "footnotes"));
        for (const json& c : arrayOf(j, "definition")) {
            Column col;
            col.key = intern(textOf(c, "key"));
            col.name = keep(textOf(c, "name"));
            std::string type = textOf(c, "type");
            if (type == "INPUT") col.type = Column::Input;
            else if (type == "ENDPOINT") col.type = Column::Endpoint;
            else if (type == "DESCRIPTION") col.type = Column::Description;
            else throw std::runtime_error("column type '" + type + "' unknown");
            // inputColumns and endpointColumns hold positions among all columns. Patterns and
            // endpoints are stored row by row for their own kind only: with 3 input columns, input
            // 1 of row 2 is pattern 2 * 3 + 1 = 7.
            if (col.type == Column::Input) t.inputColumns.push_back(int(t.columns.size()));
            if (col.type == Column::Endpoint) t.endpointColumns.push_back(int(t.columns.size()));
            t.columns.push_back(col);
        }
        for (const json& row : arrayOf(j, "rows")) {
            if (!row.is_array() || row.size() != t.columns.size())
                throw std::runtime_error("row " + std::to_string(t.rowCount + 1) + " does not have "
                                         + std::to_string(t.columns.size()) + " cells");
            for (size_t c = 0; c < t.columns.size(); ++c) {
                if (!row[c].is_string()) throw std::runtime_error("a cell is not a text");
                // Kept before it is parsed, because patterns and endpoints point into the cell's
                // text.
                std::string_view cell = keep(row[c].get<std::string>());
                t.cells.push_back(cell);
                if (t.columns[c].type == Column::Input) t.patterns.push_back(pattern(t, cell));
                else if (t.columns[c].type == Column::Endpoint) t.endpoints.push_back(endpoint(cell));
            }
            ++t.rowCount;
        }
        // Tested before the table is added, so each id stands for one table and a jump has one
        // target.
        if (a_.tableIds_.count(t.id)) throw std::runtime_error("table id appears twice");
        a_.tableIds_.emplace(t.id, int(a_.tables_.size()));
        a_.tables_.push_back(std::move(t));
    }

    // JUMP targets are named by id; resolved once every table is known.
    void resolveJumps()
    {
        for (Table& t : a_.tables_)
            for (Endpoint& e : t.endpoints)
                if (e.kind == Endpoint::Jump) {
                    // Needed before collectLengths runs, which uses jumpTable as an index without
                    // checking it.
                    e.jumpTable = a_.tableIndex(e.text);
                    if (e.jumpTable < 0)
                        throw std::runtime_error("table '" + std::string(t.id) + "' jumps to unknown table '"
                                                 + std::string(e.text) + "'");
                }
    }

    void addSchema(const json& j)
    {
        Schema s;
        s.id = keep(textOf(j, "id"));
        s.name = keep(textOf(j, "name"));
        s.title = keep(textOf(j, "title"));
        s.notes = keep(textOf(j, "notes"));
        auto num = j.find("schema_num");
        if (num == j.end() || !num->is_number_integer()) throw std::runtime_error("schema_num missing");
        s.number = num->get<int>();
        // A missing selection table is refused too: textOf gives an empty id, and addTable lets no
        // table have one.
        s.selectionTable = tableRef(textOf(j, "schema_selection_table"));
        s.discriminated = !arrayOf(j, "schema_discriminators").empty();
        for (const json& in : arrayOf(j, "inputs")) {
            SchemaInput i;
            i.key = intern(textOf(in, "key"));
            i.name = keep(textOf(in, "name"));
            // hasDefault is kept apart from the value because an empty text is a default in its
            // own right. A default that is not a text is ignored.
            if (in.contains("default") && in["default"].is_string()) {
                i.hasDefault = true;
                i.defaultValue = keep(in["default"].get<std::string>());
            }
            std::string tab = textOf(in, "table");
            if (!tab.empty()) i.table = tableRef(tab);
            s.inputs.push_back(i);
        }
        for (const json& out : arrayOf(j, "outputs")) {
            SchemaOutput o;
            o.key = intern(textOf(out, "key"));
            // Only the presence of the member counts, not its value. A key may be added once per
            // schema, which does no harm as the list is only searched.
            if (out.contains("naaccr_item")) storedKeys_.push_back(o.key);
            if (out.contains("default") && out["default"].is_string()) {
                o.hasDefault = true;
                o.defaultValue = keep(out["default"].get<std::string>());
            }
            s.outputs.push_back(o);
        }
        for (const json& m : arrayOf(j, "mappings")) {
            Mapping map;
            map.id = keep(textOf(m, "id"));
            for (const json& c : arrayOf(m, "initial_context")) {
                ContextValue v;
                v.key = intern(textOf(c, "key"));
                std::string_view value = keep(textOf(c, "value"));
                // "{{hist}}" stores the key to read the value from; other texts are stored as they
                // stand.
                if (isTemplate(value)) v.templateKey = intern(templateName(value));
                else v.value = value;
                map.initialContext.push_back(v);
            }
            for (const json& p : arrayOf(m, "inclusion_tables")) map.inclusionTables.push_back(path(p));
            for (const json& p : arrayOf(m, "exclusion_tables")) map.exclusionTables.push_back(path(p));
            for (const json& p : arrayOf(m, "tables")) map.tables.push_back(path(p));
            // True for a mapping that runs no tables and sets at least one key, each to a literal
            // empty text. A single template or non-empty value makes it false.
            map.clearsToBlank = map.tables.empty() && !map.initialContext.empty()
                && std::all_of(map.initialContext.begin(), map.initialContext.end(),
                               [](const ContextValue& v) { return v.value.empty() && v.templateKey == NoKey; });
            s.mappings.push_back(std::move(map));
        }
        a_.schemas_.push_back(std::move(s));
    }

    // For each site Cnnn, the schemas whose selection table has a row that
    // may take it: schema choice then tries a few tables, not all.
    void indexSites()
    {
        // The builder's constructor interned "site", so this is a real key even if no table has
        // such a column.
        KeyId site = a_.key("site");
        a_.siteSchemas_.assign(1000, {});
        for (size_t s = 0; s < a_.schemas_.size(); ++s) {
            const Table& t = a_.tables_[size_t(a_.schemas_[s].selectionTable)];
            int col = -1;
            // `col` is a position among the input columns, as the patterns are laid out, not among
            // all columns.
            for (size_t i = 0; i < t.inputColumns.size(); ++i)
                if (t.columns[size_t(t.inputColumns[i])].key == site) col = int(i);
            for (int n = 0; n < 1000; ++n) {
                char code[5];
                std::snprintf(code, sizeof code, "C%03d", n);
                // A selection table without a site column puts no limit on the site, so its schema
                // is listed under all 1000 codes.
                bool any = col < 0;
                for (int row = 0; row < t.rowCount && !any; ++row)
                    any = mayMatch(t, t.patterns[size_t(row) * t.inputColumns.size() + size_t(col)], code);
                if (any) a_.siteSchemas_[size_t(n)].push_back(int(s));
            }
        }
    }

    // The first schema with a version that is not empty sets it; later ones are ignored.
    void setVersion(std::string v) { if (a_.version_.empty()) a_.version_ = keep(std::move(v)); }

    // The blank form of every output: a stored code's width is the one
    // length of the codes the schemas' tables write into it.
    void findBlankForms()
    {
        // One list of distinct lengths per key. No key may be interned from here on, since these
        // vectors are sized by the present number of keys.
        std::vector<std::vector<size_t>> lengths(a_.keyNames_.size());
        for (const Schema& s : a_.schemas_)
            for (const Mapping& m : s.mappings)
                for (const TablePath& p : m.tables) {
                    // A fresh `seen` for each path, because the same table can write to other keys
                    // under another path's output mapping.
                    std::vector<char> seen(a_.tables_.size(), 0);
                    collectLengths(p.table, p, seen, lengths);
                }
        a_.blankForms_.assign(a_.keyNames_.size(), BlankForm{});
        std::vector<char> isOutput(a_.keyNames_.size(), 0);
        for (const Schema& s : a_.schemas_)
            for (const SchemaOutput& o : s.outputs)
                if (!isOutput[size_t(o.key)]) {
                    isOutput[size_t(o.key)] = 1;
                    a_.outputKeys_.push_back(o.key);
                }
        for (KeyId k : a_.outputKeys_) {
            std::string_view name = a_.keyNames_[size_t(k)];
            BlankForm& f = a_.blankForms_[size_t(k)];
            const auto& l = lengths[size_t(k)];
            bool stored = std::find(storedKeys_.begin(), storedKeys_.end(), k) != storedKeys_.end();
            // If the codes written are all 3 characters long, the blank is 3 spaces. With lengths
            // of both 1 and 2, or none at all, no width can be derived and the form keeps its
            // default.
            if (stored && l.size() == 1) f.blank = keep(std::string(l.front(), ' '));
            constexpr std::string_view Descriptor = "descriptor";
            f.emptyAllowed = !stored && name.size() >= Descriptor.size()
                && name.substr(name.size() - Descriptor.size()) == Descriptor;
        }
    }

private:
    // Follows jumps from one table and notes the length of each literal value under the key it
    // ends up in. The starting path's output mapping applies to the tables jumped to as well.
    void collectLengths(int table, const TablePath& path, std::vector<char>& seen,
                        std::vector<std::vector<size_t>>& lengths)
    {
        // Stops tables that jump back to one another from recursing without end.
        if (seen[size_t(table)]) return;
        seen[size_t(table)] = 1;
        const Table& t = a_.tables_[size_t(table)];
        const size_t nOut = t.endpointColumns.size();
        for (size_t i = 0; i < t.endpoints.size(); ++i) {
            const Endpoint& e = t.endpoints[i];
            if (e.kind == Endpoint::Jump) collectLengths(e.jumpTable, path, seen, lengths);
            if (e.kind != Endpoint::Value || e.text.empty() || e.templateKey != NoKey) continue;
            // Endpoints lie row by row, so with 2 endpoint columns index 5 is the second column of
            // row 2. Without endpoint columns the list is empty and the division is never reached.
            KeyId k = t.columns[size_t(t.endpointColumns[i % nOut])].key;
            for (const KeyMapping& m : path.outputMapping)
                if (m.from == k) { k = m.to; break; }
            auto& l = lengths[size_t(k)];
            if (std::find(l.begin(), l.end(), e.text.size()) == l.end()) l.push_back(e.text.size());
        }
    }

    // Keys of outputs that carry a "naaccr_item" member, filled by addSchema and read by
    // findBlankForms.
    std::vector<KeyId> storedKeys_;

    // Looks the id up at once and throws when it is unknown, so tables must be loaded before
    // schemas.
    int tableRef(const std::string& id)
    {
        int t = a_.tableIndex(id);
        if (t < 0) throw std::runtime_error("unknown table '" + id + "'");
        return t;
    }

    TablePath path(const json& p)
    {
        TablePath tp;
        tp.table = tableRef(textOf(p, "id"));
        for (const json& m : arrayOf(p, "input_mapping"))
            tp.inputMapping.push_back({intern(textOf(m, "from")), intern(textOf(m, "to"))});
        for (const json& m : arrayOf(p, "output_mapping"))
            tp.outputMapping.push_back({intern(textOf(m, "from")), intern(textOf(m, "to"))});
        return tp;
    }

    // Splits a cell at its commas and appends the parts to the table's shared list, noting where
    // they start and how many there are. "C500-C506,C508" gives two alternatives. An empty cell
    // gives one empty alternative, so it stands for an empty value and not for anything, as "*"
    // does.
    Pattern pattern(Table& t, std::string_view cell)
    {
        Pattern p;
        p.first = uint32_t(t.alternatives.size());
        std::string_view all = trimmed(cell);
        if (all == "*") {
            p.any = true;
            return p;
        }
        size_t start = 0;
        while (true) {
            size_t comma = all.find(',', start);
            std::string_view part = trimmed(all.substr(start, comma == std::string_view::npos ? all.npos : comma - start));
            t.alternatives.push_back(alternative(part));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        p.count = uint32_t(t.alternatives.size() - p.first);
        return p;
    }

    // "lo-hi" is a range when both ends are templates or of equal length;
    // otherwise the hyphen belongs to the value (as in "N0(i-)").
    Alternative alternative(std::string_view part)
    {
        Alternative a;
        size_t dash = part.find('-');
        // A hyphen at the start or end leaves an empty side and belongs to the value, as in "-1".
        if (dash != std::string_view::npos && dash > 0 && dash + 1 < part.size()) {
            std::string_view lo = trimmed(part.substr(0, dash)), hi = trimmed(part.substr(dash + 1));
            bool templ = isTemplate(lo) || isTemplate(hi);
            // "000-999" is a range. "ABC-D-E" is not: both sides have 3 characters, but the second
            // holds another hyphen.
            if (templ || (lo.size() == hi.size() && hi.find('-') == std::string_view::npos)) {
                a.range = true;
                a.lo = lo;
                a.hi = hi;
                a.digits = !templ && allDigits(lo) && allDigits(hi);
                if (isTemplate(lo)) a.loKey = intern(templateName(lo));
                if (isTemplate(hi)) a.hiKey = intern(templateName(hi));
                return packed(a);
            }
        }
        a.lo = part;
        if (isTemplate(part)) a.loKey = intern(templateName(part));
        return packed(a);
    }

    static Alternative packed(Alternative a)
    {
        // Testing the low end's length is enough, because a range without templates has ends of
        // equal length.
        if (a.loKey != NoKey || a.hiKey != NoKey || a.lo.size() > 8) return a;
        a.packed = true;
        a.length = uint8_t(a.lo.size());
        a.loBits = packCode(a.lo);
        // A single value gets equal bounds, so the same comparison serves values and ranges.
        a.hiBits = a.range ? packCode(a.hi) : a.loBits;
        return a;
    }

    Endpoint endpoint(std::string_view cell)
    {
        Endpoint e;
        // Split at the first colon only: "VALUE:a:b" has the text "a:b". A cell without a colon,
        // such as "MATCH", is all kind with an empty rest.
        size_t colon = cell.find(':');
        std::string_view kind = trimmed(cell.substr(0, colon));
        std::string_view rest = colon == std::string_view::npos ? std::string_view() : cell.substr(colon + 1);
        if (kind == "VALUE") {
            e.kind = Endpoint::Value;
            // Blanks around a code are dropped; a blank value is empty here
            // and gets its output's blank form when staging ends.
            e.text = trimmed(rest);
            if (isTemplate(trimmed(rest))) e.templateKey = intern(templateName(trimmed(rest)));
        } else if (kind == "JUMP") {
            e.kind = Endpoint::Jump;
            e.text = trimmed(rest);
        } else if (kind == "MATCH") {
            e.kind = Endpoint::Match;
        } else if (kind == "ERROR") {
            e.kind = Endpoint::Error;
            e.text = trimmed(rest);
        } else if (kind == "STOP") {
            e.kind = Endpoint::Stop;
        } else {
            throw std::runtime_error("endpoint '" + std::string(cell) + "' unknown");
        }
        return e;
    }

    Algorithm& a_;
};

std::shared_ptr<const Algorithm> Algorithm::fromFiles(
    const std::vector<std::pair<std::string, std::string>>& files, std::string* error)
{
    auto a = std::make_shared<Algorithm>();
    AlgorithmBuilder b(*a);
    // The file being worked on, put in front of the error text if anything throws.
    std::string current;
    try {
        // Tables first: schemas refer to them.
        for (int pass = 0; pass < 2; ++pass) {
            const char* folder = pass == 0 ? "tables/" : "schemas/";
            for (const auto& [name, text] : files) {
                // The folder must stand at the very start of the name; other files are skipped
                // without an error.
                if (name.rfind(folder, 0) != 0 || name.size() < 5 || name.substr(name.size() - 5) != ".json")
                    continue;
                current = name;
                json j = json::parse(text);
                if (!j.is_object()) throw std::runtime_error("not a JSON object");
                if (pass == 0) b.addTable(j);
                else {
                    b.addSchema(j);
                    b.setVersion(textOf(j, "version"));
                }
            }
            if (pass == 0) {
                // A bad jump is found only after all tables are read, so the message names the
                // folder, and the exception itself names the table.
                current = "tables/";
                b.resolveJumps();
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = current + ": " + e.what();
        return nullptr;
    }
    // Both need the complete tables and schemas, with jumps resolved.
    b.indexSites();
    b.findBlankForms();
    if (a->schemas_.empty()) {
        if (error) *error = "the archive holds no schema";
        return nullptr;
    }
    return a;
}

std::shared_ptr<const Algorithm> Algorithm::load(const std::string& zipPath, std::string* error)
{
    int zerr = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY, &zerr);
    if (!z) {
        if (error) *error = "cannot open " + zipPath;
        return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> files;
    zip_int64_t n = zip_get_num_entries(z, 0);
    bool ok = true;
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) { ok = false; break; }
        std::string name = st.name ? st.name : "";
        if (name.empty() || name.back() == '/') continue;
        // Checked before the buffer is allocated, so an entry that declares more than 64 MiB is
        // never given memory.
        if (st.size > 64u * 1024u * 1024u) { ok = false; break; }   // no table is that large
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) { ok = false; break; }
        std::string text(size_t(st.size), '\0');
        zip_int64_t got = text.empty() ? 0 : zip_fread(f, text.data(), st.size);
        zip_fclose(f);
        // A short read or an error (-1) both differ from the declared size, and one such entry
        // fails the whole load.
        if (got != zip_int64_t(st.size)) { ok = false; break; }
        files.emplace_back(std::move(name), std::move(text));
    }
    // Every text is already in memory, so the archive can be closed on success and failure alike
    // before anything is parsed.
    zip_discard(z);
    if (!ok) {
        if (error) *error = "cannot read " + zipPath + ": damaged archive";
        return nullptr;
    }
    return fromFiles(files, error);
}

}  // namespace csstaging
