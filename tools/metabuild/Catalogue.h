// A validation catalogue as the builder's user describes it (record layouts
// with their fields, edit-set names, messages, extra tables), and its
// translation into the internal tables of a metafile.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "DbfTable.h"
#include "MetafileWriter.h"

namespace metabuild {

struct FieldSpec {
    int32_t localNumber = 0;
    std::string type = "C";  // type code: C, S, T, R, Z, I, L, or D1 to DA
    int32_t start = 1;       // 1-based column
    int32_t length = 1;
    char flag = ' ';
    std::string sName, lName, tName;  // lName and tName default to sName
    int32_t itemNumber = 0;           // NAACCR item number, kept in the dictionary
    std::string choices{};            // choice specification of the field, when it has one
};

struct LayoutSpec {
    int32_t number = 0;
    std::string name;
    std::vector<FieldSpec> fields;
};

struct MessageSpec {
    int32_t number = 0;
    std::string text;
};

struct EditSpec {
    std::string name;           // at most 50 characters
    int32_t messageNumber = 0;
    std::string logic;          // edit logic as text (EditCompiler.h)
    std::string description, help;
};

struct EditSetSpec {
    std::string name;
    std::vector<std::string> edits;  // names of edits, in run order
};

struct Catalogue {
    std::string version = "2.00";
    uint32_t blockSize = 64;      // blocks of the metafile's memo area
    uint32_t memoBlockSize = 64;  // blocks of each table's own memo file
    std::vector<LayoutSpec> layouts;
    std::vector<EditSpec> edits;
    std::vector<EditSetSpec> editSets;
    std::vector<MessageSpec> messages;
    // Tables given whole; an internal table given here replaces the one the
    // catalogue would make.
    std::vector<DbfTable> tables;
    std::vector<RawTable> rawTables;  // text (ASC) and binary (BIN) tables
    // Internal tables left out of the metafile (to make broken ones).
    std::set<std::string> omitted;
};

// Column sets of the internal tables (their widths are part of the format).
DbfTable makeDictionaryTable(uint32_t memoBlockSize);
DbfTable makeComponentTable(uint32_t memoBlockSize);

Bytes buildMetafile(const Catalogue& catalogue);

}  // namespace metabuild
