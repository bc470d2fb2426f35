// What the lookup built-ins of the edit language (lookup, rlookup, ilookup,
// binlookup, use, read) do once their arguments are read: the interpreter
// reads the argument lists and calls these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CompiledExpressions.h"
#include "LocalTable.h"
#include "store/EngineErrors.h"
#include "store/MetaTables.h"
#include "store/TableLookups.h"

namespace vetra {

class LookupBuiltins {
public:
    static constexpr std::size_t kMaxTableName = 39;

    LookupBuiltins(EngineErrors& errors, MetaTables& tables, TableLookups& lookups,
                   const int32_t& tableOpenMode)
        : errors_(errors), tables_(tables), lookups_(lookups), tableOpenMode_(tableOpenMode) {}

    // lookup (mode 0) and rlookup (mode 3): 1 when the table has the key.
    int32_t lookup(std::string_view key, std::string_view table, int32_t n, int32_t m, int32_t mode);
    // ilookup: 1 when the table's index gives a record for the key.
    int32_t ilookup(std::string_view key, std::string_view table);
    // The same of a table named by a literal of the loaded logic: its target
    // is found on the first call and kept in the site.
    // A key whose answer is kept is answered in place.
    int32_t lookup(std::string_view key, const LookupSite& site, int32_t n, int32_t m, int32_t mode) {
        if (site.epoch == lookups_.epoch()) {
            const int32_t answered = lookups_.keptLookUp(site.target, key, mode, tableOpenMode_);
            if (answered >= 0) return answered;
        }
        return seekingLookUp(key, site, n, m, mode);
    }
    // The same from logic running in the interpreter of `locals` (`owner`
    // its running logic): when the tables' block hook declares into these
    // very locals, the kept answer makes the fields' block in place.
    int32_t lookup(std::string_view key, const LookupSite& site, int32_t n, int32_t m, int32_t mode,
                   LocalTable& locals, const void* owner) {
        if (site.epoch == lookups_.epoch()) {
            const int32_t answered = tables_.blockLocals() == &locals
                                         ? keptLookUpIn(locals, owner, site.target, key, mode)
                                         : lookups_.keptLookUp(site.target, key, mode, tableOpenMode_);
            if (answered >= 0) return answered;
        }
        return seekingLookUp(key, site, n, m, mode);
    }
    int32_t ilookup(std::string_view key, const LookupSite& site);
    // binlookup: element i (j = 0) or element j of row i of a binary table.
    // A table that cannot be opened is 2035; a position outside the table
    // is refused (490) rather than read.
    int32_t binlookup(const std::string& table, int32_t i, int32_t j);
    // use: the table becomes the used table of the edit (none when it
    // cannot be opened); 0.
    int32_t use(const std::string& table);
    // read() reads the next record of the used table, read(n) record n;
    // 1 when a record was read, else 0.
    int32_t read();
    int32_t read(int32_t n);
    // The edit's interpretation ended: its tables go.
    void endInterpretation();

    const std::shared_ptr<OpenTable>& usedTable() const { return used_; }

private:
    // The name upper-cased, in a text kept for the next lookup's name.
    const std::string& tableName(std::string_view name);
    // The site's target, resolved again when the lookups' epoch moved on
    // (a site resolved in this epoch had its name checked then).
    int32_t targetOf(const LookupSite& site, bool indexName) {
        return site.epoch == lookups_.epoch() ? site.target : resolveSite(site, indexName);
    }
    int32_t resolveSite(const LookupSite& site, bool indexName);
    // lookup of a site when its answer is not kept: the index searched, or
    // the records read.
    int32_t seekingLookUp(std::string_view key, const LookupSite& site, int32_t n, int32_t m, int32_t mode);
    // TableLookups::keptLookUp with the block made here, as the hook makes it.
    [[gnu::noinline]] int32_t keptLookUpIn(LocalTable& locals, const void* owner, int32_t target, std::string_view key,
                                           int32_t mode);
    int32_t readNext();

    EngineErrors& errors_;
    MetaTables& tables_;
    TableLookups& lookups_;
    const int32_t& tableOpenMode_;
    std::shared_ptr<OpenTable> used_;
    std::vector<std::shared_ptr<OpenTable>> kept_;
    std::string upperName_;
    std::string record_;  // room of a record read() reads from the file
};

}  // namespace vetra
