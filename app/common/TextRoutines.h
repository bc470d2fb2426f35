#pragma once
// Small text routines that every window and module shares instead of
// repeating the same handling. None keeps state; none shows a message.

#include <QByteArray>
#include <QString>
#include <QVariant>

// The text without leading and trailing blanks (spaces only; other white
// space stays, as it is part of the value).
QString TrimBlanks(const QString &text);

// The trimmed value filled to `width` by the fill code: "Z" zeros on the
// right and "Y" zeros on the left (a non-empty value only), "R" blanks on
// the left (an empty value too). Any other code, lower case included, gives
// the trimmed value. A value longer than the width is never shortened.
QString PadValue(const QString &value, const QString &fillCode, int width);

// For key-press handlers: the key code when it is a digit, "." or
// backspace, else 0 (the handler assigns the result back, so every other
// key is swallowed).
int FilterNumericKey(int keyCode);

// Every character outside U+0020..U+007E becomes a blank, then leading and
// trailing blanks go. Changes the text in place.
void BlankNonPrintable(QString &text);

enum CompareMode { CompareExact = 0, CompareNoCase = 1 };

// The value's text with every occurrence of `search` replaced, scanning from
// left to right and resuming after each inserted replacement, so a
// replacement that holds the search text is not replaced again. A null value
// gives null; an empty search text leaves the value as it is.
QVariant ReplaceSubstring(const QVariant &value, const QString &search, const QString &replacement,
                          int compare = CompareExact);

// Rewrites text for the classic SQL dialect's literals: with flag 0 every
// single quote is doubled (the text is one literal's content); with another
// flag the text is a whole clause whose quotes delimit literals and they
// stay. Then always "*" becomes "%" and "|" is spelt as a concatenated
// char(124). A null value gives null.
// Values typed by a user never go into SQL text in this program: they are
// bound as parameters (a bound value needs no escaping; LikeWildcards gives
// its "%" form). This routine serves stored clause texts only.
QVariant EscapeSqlText(const QVariant &value, int wholeStatement);

// A user's search pattern as a bound LIKE value: "*" becomes "%".
QString LikeWildcards(const QString &pattern);

// The characters before the first NUL; the whole text when there is none.
// Used on every text that the engine and the outside libraries return in
// fixed-length buffers.
QString CutAtNull(const QString &text);
QByteArray CutAtNull(const QByteArray &buffer);

// The 1-based position of the last occurrence of `search` in `text`, 0 when
// none. Occurrences may overlap: in "aaa" the last "aa" is at 2.
int LastInStr(const QString &text, const QString &search);

// The text with every occurrence replaced, working from the right: after
// each replacement only the part before it is searched again, so inserted
// text is never searched. Used to double "&" in captions that show user text.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
