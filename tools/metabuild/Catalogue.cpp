/*
 * Turns a Catalogue into the bytes of one metafile. Layout fields come first, since they fix the
 * dictionary rows that field records point at; edits are compiled next, and edit sets then refer
 * to those edits by row number and carry copies of their logic. The tables are linked by local
 * field numbers, row numbers counted from 1 and memo block numbers, so rows must be added in this
 * order. Last, the built tables, or the catalogue's replacements for them, go to the writer,
 * followed by its other tables.
 */
#include "Catalogue.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "EditCompiler.h"
#include "MetafileWriter.h"

namespace metabuild {

namespace {

// Sum of the widths in fieldRecord: 8 + 2 + 4 + 4 + 4 + 4 + 1 + 7. It is also written into the
// layout's COMPSIZES, so a change to the record must change this number too.
constexpr int32_t kFieldRecordLength = 34;

// The fifth part is the last column, counted inclusively: a field with start 2 and length 5 gives
// 2, 6 and 5.
std::string fieldRecord(const FieldSpec& f, int32_t layoutNumber, int32_t dictionaryRow) {
    return digits(f.localNumber, 8) + fitLeft(f.type, 2) + digits(layoutNumber, 4) +
           digits(f.start, 4) + digits(f.start + f.length - 1, 4) + digits(f.length, 4) +
           std::string(1, f.flag) + digits(dictionaryRow, 7);
}

// The width is a minimum: 7 at width 4 gives "0007", but 12345 at width 4 keeps its five digits
// and would shift whatever follows it in a record.
std::string zeroPadded(long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

// Used both for the dictionary rows and for looking up fields in edit logic, so a field without a
// long or table name is found under its short name in both places.
std::string orDefault(const std::string& name, const std::string& fallback) {
    return name.empty() ? fallback : name;
}

}  // namespace

// buildMetafile fills these columns by position; a column added or moved here needs the same
// change in its addRow call.
DbfTable makeDictionaryTable(uint32_t memoBlockSize) {
    return DbfTable("_RE_DDIC.DBF", {{"SNAME", 'C', 25},
                                     {"ITEMNUM", 'N', 4},
                                     {"CLOCAL_NUM", 'N', 8},
                                     {"LNAME", 'C', 25},
                                     {"FLDLEN", 'N', 4},
                                     {"FLDTYPE", 'C', 2},
                                     {"FLDSTART", 'N', 8},
                                     {"CHOICES", 'C', 50},
                                     {"TNAME", 'C', 25},
                                     {"FLDFLAG", 'C', 1},
                                     {"RESERVED1", 'C', 10},
                                     {"RESERVED2", 'C', 5},
                                     {"RESERVED3", 'C', 5}},
                    memoBlockSize);
}

// Holds two kinds of row, told apart by COMPTYPE: "RL" for a record layout and "ES" for an edit
// set. COMPSIZES and the memo are laid out differently for each.
DbfTable makeComponentTable(uint32_t memoBlockSize) {
    return DbfTable("_RE_COMP.DBF", {{"COMPTYPE", 'C', 2},
                                     {"COMPNAME", 'C', 50},
                                     {"COMPSIZES", 'C', 24},
                                     {"RESERVED1", 'C', 76},
                                     {"MEMOBLOCK", 'N', 10},
                                     {"RESERVED2", 'C', 20}},
                    memoBlockSize);
}

Bytes buildMetafile(const Catalogue& catalogue) {
    const uint32_t mb = catalogue.memoBlockSize;
    DbfTable dictionary = makeDictionaryTable(mb);
    DbfTable component = makeComponentTable(mb);
    DbfTable buffers("_RE_BUFF.DBF", {{"BUFFNAME", 'C', 30}, {"CLOCAL_NUM", 'N', 8}}, mb);
    DbfTable editSets("_RE_EDSE.DBF", {{"NAME", 'C', 50}, {"BLOCK", 'N', 10}}, mb);
    DbfTable edits("_RE_CEDI.DBF", {{"EDIT_NAME", 'C', 50},
                                    {"MSGNUM", 'N', 4},
                                    {"LOGIC", 'N', 10},
                                    {"DESCRIPT", 'N', 10},
                                    {"HELP", 'N', 10},
                                    {"FIELDS", 'N', 10}},
                   mb);
    // Starts at 1 so that a catalogue without messages, or with empty ones, still gets a MESSAGE
    // column of nonzero width.
    std::size_t longest = 1;
    for (const MessageSpec& m : catalogue.messages) longest = std::max(longest, m.text.size());
    if (longest > 250) throw std::invalid_argument("a message has more than 250 characters");
    DbfTable messages("_RE_ERMS.DBF", {{"NUM", 'N', 4}, {"MESSAGE", 'C', uint32_t(longest)}}, mb);

    // One dictionary row per local number, in the order the layouts name them.
    std::map<int32_t, int32_t> dictionaryRows;
    for (const LayoutSpec& layout : catalogue.layouts) {
        for (const FieldSpec& f : layout.fields) {
            // A local number used again in a later layout keeps its first row, with the names,
            // type, start and length given there.
            if (dictionaryRows.count(f.localNumber)) continue;
            // The count is taken before the row is added, so the first field gets row 1.
            dictionaryRows[f.localNumber] = int32_t(dictionary.rowCount()) + 1;
            dictionary.addRow({f.sName, std::to_string(f.itemNumber), std::to_string(f.localNumber),
                               orDefault(f.lName, f.sName), std::to_string(f.length), f.type,
                               std::to_string(f.start), f.choices, orDefault(f.tName, f.sName),
                               std::string(1, f.flag), "", "", ""});
        }
    }
    for (const LayoutSpec& layout : catalogue.layouts) {
        std::string records;
        for (const FieldSpec& f : layout.fields) {
            records += fieldRecord(f, layout.number, dictionaryRows[f.localNumber]);
            buffers.addRow({layout.name, std::to_string(f.localNumber)});
        }
        // Block 0 stands for no memo, here and in the edit sets below.
        uint32_t block = layout.fields.empty() ? 0 : component.addMemo(Bytes(records.begin(), records.end()));
        // Layout names are kept in upper case; the engine compares them so.
        std::string upper = layout.name;
        // The cast matters: toupper is undefined for a negative char, which a byte above 127 can
        // be.
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        std::string name = digits(layout.number, 4) + " " + fitLeft(upper, 30);
        // Record length and field count let a reader split the memo: four fields make 4 x 34 = 136
        // bytes.
        std::string sizes = digits(kFieldRecordLength, 4) + digits(long(layout.fields.size()), 4);
        component.addRow({"RL", name, sizes, "", std::to_string(block), ""});
    }
    // Edits: one row each, with memos for the logic, texts and field list.
    FieldResolver resolver = [&](char kind, const std::string& name) -> int32_t {
        // Layouts are searched in catalogue order and the first match wins, even if a later layout
        // has another field of that name.
        for (const LayoutSpec& layout : catalogue.layouts)
            for (const FieldSpec& f : layout.fields) {
                // Any kind other than 'S' or 'L' is matched against the table name.
                const std::string& n = kind == 'S' ? f.sName
                                       : kind == 'L' ? orDefault(f.lName, f.sName)
                                                     : orDefault(f.tName, f.sName);
                if (n == name) return f.localNumber;
            }
        return -1;
    };
    std::map<std::string, std::pair<int32_t, CompiledEdit>> compiled;  // name -> record, logic
    for (const EditSpec& e : catalogue.edits) {
        if (e.name.empty() || e.name.size() > 50) throw std::invalid_argument("edit names have 1 to 50 characters");
        CompiledEdit c;
        try {
            c = compileEdit(e.logic, resolver);
        } catch (const CompileError& error) {
            // The compiler's message is passed on with the edit's name, so the caller can tell
            // which of many edits failed.
            throw std::invalid_argument("edit \"" + e.name + "\": " + error.what());
        }
        auto memo = [&](const std::string& text) -> std::string {
            return text.empty() ? "0" : std::to_string(edits.addMemo(Bytes(text.begin(), text.end())));
        };
        std::string fieldList;
        // Four bytes per local number, lowest byte first: 300 becomes 2C 01 00 00.
        for (int32_t local : c.fields)
            for (int b = 0; b < 4; ++b) fieldList.push_back(char(uint32_t(local) >> (8 * b)));
        edits.addRow({e.name, std::to_string(e.messageNumber), memo(c.logic), memo(e.description),
                      memo(e.help), memo(fieldList)});
        // Read after addRow, so this is the row number of the edit just written. A repeated name
        // overwrites the earlier entry; the search for its spec below also ends on the last match,
        // so the two agree.
        compiled[e.name] = {int32_t(edits.rowCount()), c};
    }
    for (const EditSetSpec& set : catalogue.editSets) {
        std::string list, componentMemo;
        long names = 0, logic = 0, references = 0;
        for (const std::string& editName : set.edits) {
            auto it = compiled.find(editName);
            if (it == compiled.end()) throw std::invalid_argument("edit set \"" + set.name + "\" names no edit " + editName);
            // The set's own list holds edit row numbers, in the same four-byte form as the field
            // lists.
            for (int b = 0; b < 4; ++b) list.push_back(char(uint32_t(it->second.first) >> (8 * b)));
            const CompiledEdit& c = it->second.second;
            const EditSpec* spec = nullptr;
            for (const EditSpec& e : catalogue.edits)
                if (e.name == editName) spec = &e;
            // name length, name, message number, field count, fields, logic length
            std::string entry = zeroPadded(long(editName.size()), 2) + editName +
                                zeroPadded(spec->messageNumber, 4) + zeroPadded(long(c.fields.size()), 2);
            for (int32_t local : c.fields) entry += zeroPadded(local, 8);
            // Keeps the logic length within the four digits written for it.
            if (c.logic.size() > 9999) throw std::invalid_argument("edit " + editName + ": logic longer than 9999 bytes");
            entry += zeroPadded(long(c.logic.size()), 4);
            // Counts the entry but neither itself nor the logic. Name "Sex", message 7, one field
            // 30 and 12 bytes of logic give "03Sex00070100000030" and "0012", 23 bytes, so "0023"
            // goes in front and the logic follows.
            std::string length = zeroPadded(long(entry.size()), 4);
            componentMemo += length + entry + c.logic;
            // Names and logic are each counted with one extra byte: "Sex" adds 4, and 12 bytes of
            // logic add 13.
            names += long(editName.size()) + 1;
            logic += long(c.logic.size()) + 1;
            references += long(c.fields.size());
        }
        uint32_t listBlock = set.edits.empty() ? 0 : editSets.addMemo(Bytes(list.begin(), list.end()));
        uint32_t memoBlock = set.edits.empty() ? 0 : component.addMemo(Bytes(componentMemo.begin(), componentMemo.end()));
        // The three totals take 8 characters each and fill the 24 of COMPSIZES.
        component.addRow({"ES", set.name, digits(names, 8) + digits(logic, 8) + digits(references, 8), "",
                          std::to_string(memoBlock), ""});
        editSets.addRow({set.name, std::to_string(listBlock)});
    }
    for (const MessageSpec& m : catalogue.messages)
        messages.addRow({std::to_string(m.number), m.text});
    // The engine finds messages, dictionary rows and edits through these tags.
    messages.addIndexTag("NUM", "NUM");
    dictionary.addIndexTag("CLOCAL_NUM", "CLOCAL_NUM");
    edits.addIndexTag("EDIT_NAME", "EDIT_NAME", true);

    MetafileWriter writer(catalogue.version, catalogue.blockSize);
    auto given = [&](const std::string& name) -> const DbfTable* {
        for (const DbfTable& t : catalogue.tables)
            if (t.fileName() == name) return &t;
        return nullptr;
    };
    for (const DbfTable* internal : {&editSets, &buffers, &component, &edits, &dictionary, &messages}) {
        // Omission is tested before replacement, so a table named in both is left out.
        if (catalogue.omitted.count(internal->fileName())) continue;
        const DbfTable* replacement = given(internal->fileName());
        // A replacement goes in whole, in the built table's place in the order; the rows built
        // above for that table are dropped.
        writer.add(replacement != nullptr ? *replacement : *internal);
    }
    for (const DbfTable& t : catalogue.tables) {
        bool internal = false;
        for (const char* n : {"_RE_EDSE.DBF", "_RE_BUFF.DBF", "_RE_COMP.DBF", "_RE_CEDI.DBF",
                              "_RE_DDIC.DBF", "_RE_ERMS.DBF"})
            if (t.fileName() == n) internal = true;
        // Tables with the six internal names were dealt with in the loop above; adding them here
        // would write them twice.
        if (!internal && !catalogue.omitted.count(t.fileName())) writer.add(t);
    }
    for (const RawTable& t : catalogue.rawTables)
        if (!catalogue.omitted.count(t.fileName)) writer.add(t);
    return writer.bytes();
}

}  // namespace metabuild
