#include "PackedRows.h"

#include "Catalog.h"
#include "TableShape.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace db {

namespace {

// SQLite takes at most 127 arguments to a function, so the columns go in
// groups, each its own array inside the row's array.
const int kGroup = 100;

// A REAL, also in a column without text affinity, is carried as SQLite's
// exact text of it (quote() writes as many digits as the value needs)
// wrapped in an array of its own, so it is never taken for a text.
QString packedColumn(const QString &name, bool textOnly)
{
    const QString q = quoteIdent(name);
    if (textOnly)
        return q;
    return "CASE typeof(" + q + ") WHEN 'real' THEN json_array(quote(" + q + ")) ELSE " + q + " END";
}

// Whether bytes are UTF-8 that SQLite turns into the same UTF-16 as
// QString::fromUtf8 does: well-formed, no encoded surrogate, and neither
// U+FFFE nor U+FFFF (SQLite makes each of those U+FFFD).
bool sameUtf8(const char *text, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text), *end = p + size;
    while (p != end) {
        const unsigned c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        unsigned low = 0x80, high = 0xbf; // the range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            low = c == 0xe0 ? 0xa0 : 0x80;
            high = c == 0xed ? 0x9f : 0xbf;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            low = c == 0xf0 ? 0x90 : 0x80;
            high = c == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        if (end - p < more || p[0] < low || p[0] > high)
            return false;
        for (int k = 1; k < more; ++k)
            if (p[k] < 0x80 || p[k] > 0xbf)
                return false;
        if (c == 0xef && p[0] == 0xbf && (p[1] == 0xbe || p[1] == 0xbf))
            return false;
        p += more;
    }
    return true;
}

// Appends bytes of a packed text without escapes to `out`; false when they
// are not such UTF-8.
bool appendText(QString &out, const char *text, qsizetype size, bool ascii)
{
    if (ascii) {
        out.append(QLatin1String(text, size));
        return true;
    }
    if (!sameUtf8(text, size))
        return false;
    out.append(QString::fromUtf8(text, size));
    return true;
}

// The text of bytes without escapes.
bool textOf(const char *text, qsizetype size, bool ascii, QString &out)
{
    if (ascii) {
        out = QString::fromLatin1(text, size);
        return true;
    }
    if (!sameUtf8(text, size))
        return false;
    out = QString::fromUtf8(text, size);
    return true;
}

class Reader
{
public:
    explicit Reader(QByteArrayView text) : p(text.data()), end(p + text.size()) {}

    bool take(char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }
    bool atEnd() const { return p == end; }

    bool value(QVariant &out)
    {
        if (p == end)
            return false;
        switch (*p) {
        case 'n':
            if (end - p < 4 || p[1] != 'u' || p[2] != 'l' || p[3] != 'l')
                return false;
            p += 4;
            out = QVariant(QMetaType::fromType<QString>());
            return true;
        case '"': {
            QString s;
            if (!string(s))
                return false;
            out = std::move(s);
            return true;
        }
        case '[':
            return real(out);
        default:
            return integer(out);
        }
    }

private:
    const char *p;
    const char *end;

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Moves p to the next quote or backslash; false when the bytes before it
    // are not all ASCII.
    bool toStop()
    {
        unsigned seen = 0;
        while (p != end && *p != '"' && *p != '\\')
            seen |= static_cast<unsigned char>(*p++);
        return seen < 0x80;
    }

    bool string(QString &out)
    {
        ++p; // the opening quote
        const char *start = p;
        bool ascii = toStop();
        if (p == end)
            return false;
        if (*p == '"') {
            if (!textOf(start, p - start, ascii, out))
                return false;
            ++p;
            return true;
        }
        // Escapes: the text is built run by run between them.
        out.clear();
        while (true) {
            if (!appendText(out, start, p - start, ascii))
                return false;
            if (p == end)
                return false;
            if (*p++ == '"')
                return true;
            if (p == end)
                return false;
            switch (*p++) {
            case '"': out += u'"'; break;
            case '\\': out += u'\\'; break;
            case '/': out += u'/'; break;
            case 'b': out += u'\b'; break;
            case 'f': out += u'\f'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u': {
                if (end - p < 4)
                    return false;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexDigit(p[i]);
                    if (h < 0)
                        return false;
                    code = code * 16 + h;
                }
                p += 4;
                out += QChar(char16_t(code));
                break;
            }
            default:
                return false;
            }
            start = p;
            ascii = toStop();
        }
    }

    // A whole number as SQLite writes one; anything else is refused.
    bool integer(QVariant &out)
    {
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        const char *start = p;
        quint64 magnitude = 0;
        while (p != end && *p >= '0' && *p <= '9') {
            const quint64 digit = quint64(*p - '0');
            if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
            ++p;
        }
        if (p == start || (p != end && *p != ',' && *p != ']'))
            return false;
        const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                       : quint64(std::numeric_limits<qint64>::max());
        if (magnitude > limit)
            return false;
        out = QVariant(negative ? qint64(0 - magnitude) : qint64(magnitude));
        return true;
    }

    // ["<SQLite's exact text of a REAL>"]
    bool real(QVariant &out)
    {
        ++p;
        if (p == end || *p != '"')
            return false;
        QString text;
        if (!string(text) || !take(']'))
            return false;
        if (text == QLatin1String("Inf") || text == QLatin1String("-Inf")) {
            out = QVariant(text.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::infinity());
            return true;
        }
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            return false;
        out = QVariant(v);
        return true;
    }
};

} // namespace

bool hasTextAffinity(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    return !t.contains(QLatin1String("INT"))
           && (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")));
}

QString packedColumns(const TableShape &shape, const QVector<bool> &textOnly)
{
    QStringList groups;
    for (int first = 0; first < shape.count(); first += kGroup) {
        QStringList members;
        for (int i = first; i < std::min(shape.count(), first + kGroup); ++i)
            members << packedColumn(shape.names[i], textOnly.value(i));
        groups << "json_array(" + members.join(", ") + ")";
    }
    // As a BLOB: the driver then takes SQLite's UTF-8 bytes as they are
    // instead of having each character converted to UTF-16.
    return "CAST(json_array(" + groups.join(", ") + ") AS BLOB)";
}

bool unpackRow(QByteArrayView packed, int columns, QVector<QVariant> &out)
{
    out.resize(columns);
    Reader r(packed);
    if (!r.take('['))
        return false;
    int i = 0;
    for (bool firstGroup = true; !r.take(']'); firstGroup = false) {
        if ((!firstGroup && !r.take(',')) || !r.take('['))
            return false;
        for (bool firstValue = true; !r.take(']'); firstValue = false) {
            if ((!firstValue && !r.take(',')) || i >= columns || !r.value(out[i]))
                return false;
            ++i;
        }
    }
    return i == columns && r.atEnd();
}

namespace {

// The bytes that end a run of plain ASCII text inside a packed text: a
// quote, a backslash, and every byte of a character beyond ASCII.
const struct StopTable {
    bool stops[256] = {};
    constexpr StopTable()
    {
        stops[int('"')] = stops[int('\\')] = true;
        for (int b = 0x80; b < 0x100; ++b)
            stops[b] = true;
    }
    constexpr bool operator[](unsigned char b) const { return stops[b]; }
} kStopsAsciiText;

// Moves p past one value; sets its span. False when it is no value.
bool scanValue(const char *begin, const char *&p, const char *end, PackedSpan &span)
{
    if (p == end)
        return false;
    switch (*p) {
    case 'n':
        if (end - p < 4 || p[1] != 'u' || p[2] != 'l' || p[3] != 'l')
            return false;
        p += 4;
        span = {PackedSpan::Null, 0, 0};
        return true;
    case '"': {
        const char *start = ++p;
        // The bytes of texts are most of what is scanned: one look-up each.
        while (p != end && !kStopsAsciiText[static_cast<unsigned char>(*p)])
            ++p;
        if (p == end)
            return false;
        if (*p == '"') {
            span = {PackedSpan::Text, int(start - begin), int(p - start)};
            ++p;
            return true;
        }
        while (p != end && *p != '"')
            p += *p == '\\' && end - p > 1 ? 2 : 1;
        if (p == end)
            return false;
        ++p;
        span = {PackedSpan::Other, int(start - 1 - begin), int(p - start + 1)};
        return true;
    }
    case '[': { // ["<exact text of a REAL>"]
        const char *start = p++;
        if (!scanValue(begin, p, end, span) || p == end || *p != ']')
            return false;
        ++p;
        span = {PackedSpan::Other, int(start - begin), int(p - start)};
        return true;
    }
    default: {
        const char *start = p;
        while (p != end && *p != ',' && *p != ']')
            ++p;
        if (p == start)
            return false;
        span = {PackedSpan::Other, int(start - begin), int(p - start)};
        return true;
    }
    }
}

} // namespace

bool unpackValue(QByteArrayView packed, const PackedSpan &span, QVariant &out)
{
    if (span.from < 0 || span.length < 0 || span.from + span.length > packed.size())
        return false;
    switch (span.kind) {
    case PackedSpan::Null:
        out = QVariant(QMetaType::fromType<QString>());
        return true;
    case PackedSpan::Text:
        out = QString::fromLatin1(packed.data() + span.from, span.length);
        return true;
    case PackedSpan::Other:
        break;
    }
    Reader r(packed.sliced(span.from, span.length));
    return r.value(out) && r.atEnd();
}

bool scanRow(QByteArrayView packed, int columns, std::vector<PackedSpan> &out)
{
    out.resize(size_t(std::max(0, columns)));
    const char *const begin = packed.data(), *p = begin, *const end = begin + packed.size();
    auto take = [&](char c) {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    };
    if (!take('['))
        return false;
    int i = 0;
    for (bool firstGroup = true; !take(']'); firstGroup = false) {
        if ((!firstGroup && !take(',')) || !take('['))
            return false;
        for (bool firstValue = true; !take(']'); firstValue = false) {
            if ((!firstValue && !take(',')) || i >= columns || !scanValue(begin, p, end, out[size_t(i)]))
                return false;
            ++i;
        }
    }
    return i == columns && p == end;
}

bool isSameUtf8(QByteArrayView bytes)
{
    return sameUtf8(bytes.data(), bytes.size());
}

} // namespace db
