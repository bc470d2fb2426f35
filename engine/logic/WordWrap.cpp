/*
 * Lays a text out in lines of a given width in one pass over the source, writing into a fixed
 * buffer. The column is where the next character goes and the indent is where a wrapped line
 * starts, both counted from 1 and both reset by a line break in the source. Once the buffer is
 * full, further characters are dropped while the pass runs on to its end.
 */
#include "WordWrap.h"

namespace vetra {

namespace {

// The output side: every character goes through outchar, which writes it
// only while the length is below the limit and keeps a NUL behind it.
struct Output {
    char* out;
    int32_t limit;
    int32_t length = 0;

    void outchar(char c) {
        // The limit is one below the buffer's size, which leaves the byte for the NUL; a buffer of
        // no bytes is never written.
        if (out == nullptr || length >= limit) return;
        out[length++] = c;
        out[length] = '\0';
    }
    void replicate(int32_t n) {
        for (int32_t i = 0; i < n; ++i) outchar(' ');
    }
    void endLine() {
        outchar('\r');
        outchar('\n');
    }
};

}  // namespace

int32_t nextword(std::size_t position, const std::string& text) {
    int32_t count = 0;
    for (std::size_t i = position > 0 ? position - 1 : 0; i < text.size(); ++i, ++count)
        if (text[i] == ' ' || text[i] == '\t') break;
    return count;
}

void fmttext(int32_t width, const std::string& source, char* out, int32_t bufferLength,
             int32_t* length) {
    Output o{out, bufferLength - 1};
    if (out != nullptr && bufferLength > 0) out[0] = '\0';
    int32_t column = 1, indent = 1;
    auto wrap = [&] {
        column = indent;
        o.endLine();
        o.replicate(indent - 1);
    };
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char ch = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : ' ';
        if (ch == '\t') {
            // The next stop is always past the column: 1 to 4 go to 5, and 5 goes to 9.
            const int32_t stop = ((column - 1) / 4) * 4 + 5;
            o.replicate(stop - column);
            column = indent = stop;
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && next == '\n') ++i;
            o.endLine();
            column = indent = 1;
        } else if (ch == ' ') {
            // A blank due in the last column is dropped and the column stays.
            if (column < width) {
                o.outchar(' ');
                ++column;
            }
            // i + 2 is the 1-based position just after the blank.
            if (next != '\t' && next != ' ' && column + nextword(i + 2, source) > width) wrap();
        } else {
            o.outchar(ch);
            if (++column > width) wrap();
        }
    }
    if (length != nullptr) *length = o.length;
}

}  // namespace vetra
