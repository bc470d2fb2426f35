/*
 * Builds a synthetic edit set inside an existing catalogue and fills records with values to run it
 * on. Fields that the catalogue's present edits do not mention are picked from the first layout,
 * each with a fill rule, and edit logic is then written for them as source text, round after
 * round, until the wanted number is reached. Filling a record reads the same rules, so the values
 * drawn and the conditions in the edits have to be changed together.
 */
#include "GeneratedEditSet.h"

#include <cstdio>
#include <map>
#include <set>

namespace benchset {

namespace {

// The fields the sample's own edits name: the generated ones use others.
std::set<std::string> fieldsOfEdits(const metabuild::Catalogue& c) {
    std::set<std::string> names;
    for (const metabuild::EditSpec& e : c.edits) {
        // The marker is three characters long, so the name starts at at + 3: for #S"Sex" at 0 the
        // closing quote is at 6 and the length is 6 - 0 - 3 = 3.
        for (std::size_t at = e.logic.find("#S\""); at != std::string::npos; at = e.logic.find("#S\"", at + 1)) {
            const std::size_t end = e.logic.find('"', at + 3);
            names.insert(e.logic.substr(at + 3, end - at - 3));
        }
    }
    return names;
}

// Code tables by the width of their codes (first column).
std::map<uint32_t, std::vector<const metabuild::DbfTable*>> tablesByWidth(const metabuild::Catalogue& c) {
    std::map<uint32_t, std::vector<const metabuild::DbfTable*>> out;
    for (const metabuild::DbfTable& t : c.tables)
        if (!t.columns().empty() && t.columns()[0].name == "CODE" && t.hasIndex())
            out[t.columns()[0].length].push_back(&t);
    return out;
}

std::string highest(int32_t length) { return std::string(std::size_t(length), '9'); }

}  // namespace

GeneratedSet addGeneratedSet(metabuild::Catalogue& c, std::size_t count) {
    GeneratedSet set;
    set.name = "GENERATED " + std::to_string(count);
    const std::set<std::string> sampleFields = fieldsOfEdits(c);
    const auto tables = tablesByWidth(c);
    struct Field {
        // Points into the first layout's field list; only messages, edits and edit sets are
        // appended below, so it stays valid.
        const metabuild::FieldSpec* field;
        std::size_t fill;
        std::string table;  // Code fields: their table's lookup name
    };
    std::vector<Field> plain, dates;
    std::size_t roleTurn = 0;
    for (const metabuild::FieldSpec& f : c.layouts.at(0).fields) {
        if (sampleFields.count(f.sName) != 0) continue;
        FieldFill fill;
        fill.start = f.start;
        fill.length = f.length;
        if (f.type == "D1") {
            fill.kind = FieldFill::Date;
            dates.push_back({&f, set.fills.size(), {}});
            set.fills.push_back(fill);
            continue;
        }
        if (f.type != "S" || f.length < 1 || f.length > 4) continue;
        std::string table;
        auto width = tables.find(uint32_t(f.length));
        // The turn advances for each short text field, even when no table has its width, so every
        // third one is a candidate for a lookup. The index below uses the turn already raised:
        // turn 1 picks table 2 % size and turn 4 picks 5 % size, which spreads fields over the
        // tables.
        if (roleTurn++ % 3 == 1 && width != tables.end()) {
            const metabuild::DbfTable& t = *width->second[roleTurn % width->second.size()];
            fill.kind = FieldFill::Code;
            for (const std::string& row : t.rows()) fill.codes.push_back(row.substr(0, std::size_t(f.length)));
            table = t.fileName() + ".CODE";
        }
        plain.push_back({&f, set.fills.size(), table});
        set.fills.push_back(fill);
    }

    const int32_t firstMessage = 9001;
    // The edits below name these messages by their offset from firstMessage, so both must change
    // together.
    c.messages.push_back({firstMessage, "%S1 \"%V1\" is not a valid code"});
    c.messages.push_back({firstMessage + 1, "%S1 \"%V1\" is out of range"});
    c.messages.push_back({firstMessage + 2, "%S1 \"%V1\" is not a valid date"});
    c.messages.push_back({firstMessage + 3, "%S1 is later than %S2"});
    c.messages.push_back({firstMessage + 4, "%S1 and %S2 conflict"});

    metabuild::EditSetSpec edits{set.name, {}};
    // The running number in front keeps names distinct within the set even after the cut to 50
    // characters. The catalogue and the set must receive the same shortened name.
    auto add = [&](const std::string& what, int32_t message, const std::string& logic) {
        char name[64];
        std::snprintf(name, sizeof name, "G%04zu %s", edits.edits.size() + 1, what.c_str());
        std::string shortName = std::string(name).substr(0, 50);
        c.edits.push_back({shortName, message, logic, "Generated for measuring.", "None."});
        edits.edits.push_back(shortName);
    };
    auto ref = [](const metabuild::FieldSpec& f) { return "#S\"" + f.sName + "\""; };
    for (std::size_t round = 0; edits.edits.size() < count; ++round) {
        for (std::size_t i = 0; i < plain.size() && edits.edits.size() < count; ++i) {
            const Field& field = plain[i];
            const metabuild::FieldSpec& f = *field.field;
            const std::string r = ref(f);
            // Adding the round varies the edits of a field without a table: field 0 gets range,
            // pattern, conflict and range in rounds 0 to 3. A field with a table gets its lookup
            // in each round.
            const std::size_t kind = (i + round) % 4;
            if (!field.table.empty()) {
                add(f.sName + " code", firstMessage,
                    "if (empty(" + r + ")) return pass;\nif (lookup(" + r + ", \"" + field.table +
                        "\")) return pass;\nreturn fail;");
            } else if (kind == 0 || kind == 3) {
                // A length of 2 gives the list 0-98, from 99 - 1. Correct digit fills use only 0
                // to 8, so they reach 88 at most.
                add(f.sName + " range", firstMessage + 1,
                    "if (empty(" + r + ")) return pass;\nif (inlist(" + r + ", \"0-" +
                        std::to_string(std::stoi(highest(f.length)) - 1) + "\")) return pass;\nreturn fail;");
            } else if (kind == 1) {
                add(f.sName + " pattern", firstMessage + 1,
                    "if (empty(" + r + ")) return pass;\nif (match(" + r + ", \"" +
                        std::string(std::size_t(f.length), 'd') + "\") && inlist(" + r + ", \"0-" +
                        highest(f.length) + "\")) return pass;\nreturn fail;");
            } else {
                // The modulo pairs the last field with the first. The edit fails only if both
                // values are all nines, which a correct digit fill never is.
                const metabuild::FieldSpec& g = *plain[(i + 1) % plain.size()].field;
                const std::string s = ref(g);
                add(f.sName + ", " + g.sName, firstMessage + 4,
                    "if (empty(" + r + ") || empty(" + s + ")) return pass;\nif (inlist(" + r +
                        ", \"" + highest(f.length) + "\") && inlist(" + s + ", \"" + highest(g.length) +
                        "\")) return fail;\nreturn pass;");
            }
        }
        for (std::size_t i = 0; i < dates.size() && edits.edits.size() < count; ++i) {
            const metabuild::FieldSpec& f = *dates[i].field;
            const std::string r = ref(f);
            if ((i + round) % 2 == 0) {
                add(f.sName + " date", firstMessage + 2,
                    "int result;\nif (empty(" + r + ")) return pass;\nresult = valid_date(" + r +
                        ");\nif (result == 0 || result == dt_unknown) return pass;\nreturn fail;");
            } else {
                const metabuild::FieldSpec& g = *dates[(i + 1) % dates.size()].field;
                const std::string s = ref(g);
                add(f.sName + ", " + g.sName, firstMessage + 3,
                    "if (empty(" + r + ") || empty(" + s + ")) return pass;\nif (valid_date(" + r +
                        ") != 0 || valid_date(" + s + ") != 0) return pass;\nif (datecmp(" + r + ", " + s +
                        ") > 0 && datecmp(" + s + ", " + r + ") > 0) return fail;\nreturn pass;");
            }
        }
    }
    // Taken before the move below, which may leave the list empty.
    set.editCount = edits.edits.size();
    c.editSets.push_back(std::move(edits));
    return set;
}

void fillRecord(const GeneratedSet& set, std::string& record, std::mt19937& random, int wrongEvery) {
    char buffer[16];
    for (const FieldFill& f : set.fills) {
        std::string value;
        // At zero or below, wrongEvery makes nothing wrong and draws no number here; 10 spoils
        // about one value in ten.
        const bool wrong = wrongEvery > 0 && int(random() % unsigned(wrongEvery)) == 0;
        if (f.kind == FieldFill::Date) {
            // Days stop at 28 so that they exist in each month; a wrong date gets month 13, as in
            // 19951304.
            std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", 1990 + int(random() % 18),
                          wrong ? 13 : 1 + int(random() % 12), 1 + int(random() % 28));
            value = buffer;
        } else if (f.kind == FieldFill::Code && !f.codes.empty()) {
            value = wrong ? std::string(std::size_t(f.length), 'Q') : f.codes[random() % f.codes.size()];
        } else {
            // A wrong number merely may contain nines as well, so it can still pass its edits.
            for (int32_t k = 0; k < f.length; ++k) value.push_back(char('0' + random() % (wrong ? 10 : 9)));
        }
        // Padding or cutting to the field's width keeps the later columns in place, provided the
        // record already reaches the field's end.
        value.resize(std::size_t(f.length), ' ');
        record.replace(std::size_t(f.start - 1), value.size(), value);
    }
}

}  // namespace benchset
