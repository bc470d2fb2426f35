/*
 * Reads comma-separated text through zlib, gzipped or plain, into one case per line, each numbered
 * from 1 and split into cells; a file that cannot be opened gives no cases.
 */
#include "GoldenCases.h"

#include <zlib.h>

std::vector<GoldenCase> ReadGoldenCases(const std::string& path)
{
    std::vector<GoldenCase> cases;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return cases;
    char buf[4096];
    int line = 0;
    while (gzgets(f, buf, sizeof buf)) {
        ++line;
        std::string text(buf);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        GoldenCase c;
        c.line = line;
        size_t start = 0;
        while (true) {
            size_t comma = text.find(',', start);
            // Cells keep their blanks, and "a,," gives three cells, the last two empty.
            c.cells.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        cases.push_back(std::move(c));
    }
    gzclose(f);
    return cases;
}
