/*
 * Trims, pads, filters and replaces text for the rest of the program. The SQL helpers are built on
 * ReplaceSubstring, which scans from the left, while ReplaceAll works from the right by means of
 * LastInStr; the two can differ when matches overlap.
 */
#include "TextRoutines.h"

QString TrimBlanks(const QString &text)
{
    // The kept text is the half-open range from `first` to `last`: "  ab " gives 2 and 4. With
    // blanks only, `first` reaches `last` and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString PadValue(const QString &value, const QString &fillCode, int width)
{
    const QString trimmed = TrimBlanks(value);
    // For "12" and width 5, "Z" gives "12000", "Y" gives "00012" and "R" gives three blanks and
    // "12".
    if (fillCode == QLatin1String("Z"))
        return trimmed.isEmpty() ? trimmed : trimmed.leftJustified(width, QLatin1Char('0'));
    if (fillCode == QLatin1String("Y"))
        return trimmed.isEmpty() ? trimmed : trimmed.rightJustified(width, QLatin1Char('0'));
    if (fillCode == QLatin1String("R"))
        return trimmed.rightJustified(width, QLatin1Char(' '));
    return trimmed;
}

int FilterNumericKey(int keyCode)
{
    // These are character codes, not Qt::Key values: Qt's backspace key has another number than 8.
    const bool kept = keyCode == 46 || keyCode == 8 || (keyCode >= 48 && keyCode <= 57);
    return kept ? keyCode : 0;
}

void BlankNonPrintable(QString &text)
{
    if (text.isEmpty())
        return;
    // The test is made on UTF-16 units, so a character stored as a surrogate pair becomes two
    // blanks. Accented letters are blanked too: "AéB" becomes "A B".
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = QLatin1Char(' ');
    text = TrimBlanks(text);
}

QVariant ReplaceSubstring(const QVariant &value, const QString &search, const QString &replacement,
                          int compare)
{
    if (value.isNull())
        return QVariant();
    const QString text = value.toString();
    if (search.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = compare == CompareNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    qsizetype from = 0;
    for (qsizetype hit = text.indexOf(search, from, cs); hit >= 0; hit = text.indexOf(search, from, cs)) {
        out += QStringView(text).mid(from, hit - from);
        out += replacement;
        from = hit + search.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QVariant EscapeSqlText(const QVariant &value, int wholeStatement)
{
    if (value.isNull())
        return QVariant();
    QVariant v = value.toString();
    // Quotes must be doubled before "|" is replaced, since that replacement brings quotes of its
    // own which have to stay single. With flag 0, "O'N*" becomes "O''N%".
    if (wholeStatement == 0)
        v = ReplaceSubstring(v, QStringLiteral("'"), QStringLiteral("''"));
    v = ReplaceSubstring(v, QStringLiteral("*"), QStringLiteral("%"));
    // Inside a literal: end it, append character 124, open a new one.
    v = ReplaceSubstring(v, QStringLiteral("|"), QStringLiteral("' || char(124) || '"));
    return v;
}

QString LikeWildcards(const QString &pattern)
{
    return ReplaceSubstring(pattern, QStringLiteral("*"), QStringLiteral("%")).toString();
}

QString CutAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QByteArray CutAtNull(const QByteArray &buffer)
{
    const qsizetype nul = buffer.indexOf('\0');
    return nul < 0 ? buffer : buffer.left(nul);
}

int LastInStr(const QString &text, const QString &search)
{
    if (search.isEmpty())
        return 0;
    int last = 0;
    // Resuming one character after each hit, not after the whole match, is what finds overlapping
    // occurrences.
    for (qsizetype hit = text.indexOf(search); hit >= 0; hit = text.indexOf(search, hit + 1))
        last = int(hit) + 1;
    return last;
}

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    QString head = text;
    QString tail;
    // `pos` is 1-based, so the match starts at index pos - 1. Replacing "aa" by "b" in "aaa" finds
    // position 2 and gives "ab", where ReplaceSubstring gives "ba". `head` gets shorter each time,
    // so the loop ends even if the replacement holds the search text.
    for (int pos = LastInStr(head, search); pos > 0; pos = LastInStr(head, search)) {
        tail = replacement + head.mid(pos - 1 + search.size()) + tail;
        head.truncate(pos - 1);
    }
    return head + tail;
}
