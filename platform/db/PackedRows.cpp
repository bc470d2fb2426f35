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

class Reader
{
public:
    Reader(QStringView text) : p(text.data()), end(p + text.size()) {}

    bool take(QChar c)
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
        switch (p->unicode()) {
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
    const QChar *p;
    const QChar *end;

    static int hexDigit(QChar c)
    {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    bool string(QString &out)
    {
        ++p; // the opening quote
        const QChar *start = p;
        while (p != end && *p != u'"' && *p != u'\\')
            ++p;
        if (p == end)
            return false;
        if (*p == u'"') {
            out = QString(start, p - start);
            ++p;
            return true;
        }
        // Escapes: the text is built a run of plain characters at a time.
        out = QString(start, p - start);
        while (p != end) {
            const QChar *run = p;
            while (p != end && *p != u'"' && *p != u'\\')
                ++p;
            out.append(run, p - run);
            if (p == end)
                return false;
            if (*p++ == u'"')
                return true;
            if (p == end) // after a backslash
                return false;
            switch ((p++)->unicode()) {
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
        }
        return false;
    }

    // A whole number as SQLite writes one; anything else is refused.
    bool integer(QVariant &out)
    {
        bool negative = false;
        if (*p == u'-') {
            negative = true;
            ++p;
        }
        const QChar *start = p;
        quint64 magnitude = 0;
        while (p != end && p->unicode() >= '0' && p->unicode() <= '9') {
            const quint64 digit = p->unicode() - '0';
            if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
            ++p;
        }
        if (p == start || (p != end && *p != u',' && *p != u']'))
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
        if (p == end || *p != u'"')
            return false;
        QString text;
        if (!string(text) || !take(u']'))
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
    return "json_array(" + groups.join(", ") + ")";
}

bool unpackRow(const QString &packed, int columns, QVector<QVariant> &out)
{
    out.resize(columns);
    Reader r(packed);
    if (!r.take(u'['))
        return false;
    int i = 0;
    for (bool firstGroup = true; !r.take(u']'); firstGroup = false) {
        if ((!firstGroup && !r.take(u',')) || !r.take(u'['))
            return false;
        for (bool firstValue = true; !r.take(u']'); firstValue = false) {
            if ((!firstValue && !r.take(u',')) || i >= columns || !r.value(out[i]))
                return false;
            ++i;
        }
    }
    return i == columns && r.atEnd();
}

namespace {

// Moves p past one value; sets its span. False when it is no value.
bool scanValue(const QChar *begin, const QChar *&p, const QChar *end, PackedSpan &span)
{
    if (p == end)
        return false;
    switch (p->unicode()) {
    case 'n':
        if (end - p < 4 || p[1] != u'u' || p[2] != u'l' || p[3] != u'l')
            return false;
        p += 4;
        span = {PackedSpan::Null, 0, 0};
        return true;
    case '"': {
        const QChar *start = ++p;
        while (p != end && *p != u'"' && *p != u'\\')
            ++p;
        if (p == end)
            return false;
        if (*p == u'"') {
            span = {PackedSpan::Text, int(start - begin), int(p - start)};
            ++p;
            return true;
        }
        while (p != end && *p != u'"')
            p += *p == u'\\' && end - p > 1 ? 2 : 1;
        if (p == end)
            return false;
        ++p;
        span = {PackedSpan::Other, int(start - 1 - begin), int(p - start + 1)};
        return true;
    }
    case '[': { // ["<exact text of a REAL>"]
        const QChar *start = p++;
        if (!scanValue(begin, p, end, span) || p == end || *p != u']')
            return false;
        ++p;
        span = {PackedSpan::Other, int(start - begin), int(p - start)};
        return true;
    }
    default: {
        const QChar *start = p;
        while (p != end && *p != u',' && *p != u']')
            ++p;
        if (p == start)
            return false;
        span = {PackedSpan::Other, int(start - begin), int(p - start)};
        return true;
    }
    }
}

} // namespace

bool scanRow(QStringView packed, int columns, std::vector<PackedSpan> &out)
{
    out.resize(size_t(std::max(0, columns)));
    const QChar *const begin = packed.data(), *p = begin, *const end = begin + packed.size();
    auto take = [&](char16_t c) {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    };
    if (!take(u'['))
        return false;
    int i = 0;
    for (bool firstGroup = true; !take(u']'); firstGroup = false) {
        if ((!firstGroup && !take(u',')) || !take(u'['))
            return false;
        for (bool firstValue = true; !take(u']'); firstValue = false) {
            if ((!firstValue && !take(u',')) || i >= columns || !scanValue(begin, p, end, out[size_t(i)]))
                return false;
            ++i;
        }
    }
    return i == columns && p == end;
}

bool unpackValue(QStringView packed, QVariant &out)
{
    Reader r(packed);
    return r.value(out) && r.atEnd();
}

} // namespace db
