#include "JetVal.h"

#include "SqliteFunctions.h"

#include <sqlite3.h>

namespace {

// The cut to 8 hexadecimal or 11 octal digits keeps the value well inside 64 bits; digits beyond
// it are ignored. A bare "&H" has no digits, fails to convert and gives 0.
double radixWhole(const QString &digits, int radix)
{
    bool ok = false;
    const quint64 value = digits.left(radix == 16 ? 8 : 11).toULongLong(&ok, radix);
    if (!ok)
        return 0;
    // Short forms are 16-bit whole numbers and longer ones 32-bit, as the
    // classic Val read them (&HFFFF is -1).
    const bool shortForm = radix == 16 ? digits.size() <= 4 : value <= 0177777;
    // Hexadecimal goes by the count of digits and octal by value: &HFFFF is -1, but &H0FFFF has
    // five digits and is 65535, while &O0177777 is still -1.
    if (shortForm)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

void valFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        // SQLite can return a null pointer here when memory runs out; it is read as an empty text,
        // giving 0.
        sqlite3_result_double(context, JetVal(QString::fromUtf8(text ? text : "")));
        return;
    }
    }
}

} // namespace

double JetVal(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);

    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix) {
            int end = 2;
            const QString allowed = radix == 16 ? QStringLiteral("0123456789abcdefABCDEF") : QStringLiteral("01234567");
            while (end < s.size() && allowed.contains(s[end]))
                ++end;
            return radixWhole(s.mid(2, end - 2), radix);
        }
    }

    int i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        number.append(s[i++]);
    bool digits = false, point = false;
    // A second point ends the number, so "12.5.3" reads as 12.5.
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            number.append(s[i]);
            digits = true;
        } else if (s[i] == QLatin1Char('.') && !point) {
            number.append(s[i]);
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exponent.append(s[j++]);
        const int firstDigit = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            exponent.append(s[j++]);
        if (j > firstDigit)
            number.append(exponent);
    }
    return number.toDouble();
}

void RegisterValFunction(const db::Connection &connection)
{
    RegisterScalarFunction(connection, "VAL", valFunction, "RegisterValFunction");
}
