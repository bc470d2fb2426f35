// A large edit set for measuring the cost of each edit: about 1,000 edits
// made from the sample set's kinds of edit (code lists, ranges and patterns,
// lookups in code tables, valid dates, date order and cross-field rules)
// over the layout's other fields, and a way to fill a record so that most of
// those edits run to their end and pass.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace benchset {

// How a generated field is filled in a record.
struct FieldFill {
    int32_t start = 0, length = 0;  // 1-based column
    enum Kind { Digits, Code, Date } kind = Digits;
    std::vector<std::string> codes;  // Code: the table's codes
};

struct GeneratedSet {
    std::string name;
    std::size_t editCount = 0;
    std::vector<FieldFill> fills;
};

// Adds the edits, their messages and a set of `count` of them to the
// catalogue (whose first layout is the NAACCR exchange layout).
GeneratedSet addGeneratedSet(metabuild::Catalogue& catalogue, std::size_t count);

// Writes values for the generated set's fields into a record; about one in
// `wrongEvery` values is wrong.
void fillRecord(const GeneratedSet& set, std::string& record, std::mt19937& random, int wrongEvery);

}  // namespace benchset
