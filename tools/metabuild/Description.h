// The readable description of a metafile, one statement per line:
//
//   version 2.00                       memo-block-size 64
//   block-size 64                      omit _RE_COMP.DBF
//   layout <number> <name>
//     field <local> <type> <start> <length> <S name> [<L name> [<T name> [<flag> [<item>]]]]
//     choices <TABLE.DBF[.TAG][(columns)]>   (the choice list of the field above)
//   edit <name> <message number>
//     description <text>               help <text>
//     logic
//       <edit logic, as EditCompiler.h describes it>
//     end
//   editset <name> [<edit name> ...]
//   message <number> <text>
//   table <FILE.DBF>
//     column <name> <C|N> <length>
//     row <value> ...
//     index <tag> <column> [upper]     keys-per-leaf <n>
//   table <FILE.ASC>
//     line <text>
//   table <FILE.BIN>
//     width <1|8|-8|16|-16|32|-32>     per-row <n>     values <n> ...
//
// Words are separated by blanks; a text with blanks is written in double
// quotes (\" \\ \n and \t inside them); "#" starts a comment.
#pragma once

#include <stdexcept>
#include <string>

#include "Catalogue.h"

namespace metabuild {

class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

Catalogue parseDescription(const std::string& text);
Catalogue readDescriptionFile(const std::string& path);

}  // namespace metabuild
