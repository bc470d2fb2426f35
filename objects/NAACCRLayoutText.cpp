// The three forms of an abstract's text items (type code "X"): the text
// array indexed by field index, the joined text kept in the Remarks column
// (each item cleaned, trimmed and followed by the character with code 2, in
// ascending item-number order) and the fixed-width NAACCR record.

#include "NAACCRLayout.h"

#include "HLError.h"
#include "modGlobals.h"

namespace hl {

namespace {

const QChar separator(2);

HLError arrayTooShort(int index)
{
    return HLError::platform(PlatformError::SubscriptOutOfRange,
                             QStringLiteral("Subscript out of range: the text array has no element %1").arg(index));
}

// Runs the body and turns whatever it throws into an error with the method's own code and source,
// keeping only the description. A short array in CompressMemoText therefore reaches the caller as
// 1314.
template <typename F>
qint16 trapped(int code, const char *source, F &&body)
{
    try {
        return body();
    } catch (...) {
        throw HLError::component(code, QLatin1String(source), describeFailure(std::current_exception()).description);
    }
}

} // namespace

// An empty item still gets its separator, since an item is recognised later by its position alone.
// With order 2, 1 and the texts "A" at 1 and " B " at 2, the result is "B", separator, "A",
// separator.
qint16 NAACCRLayout::CompressMemoText(QString &sMemoText, const QStringList &sTextStrs) const
{
    return trapped(1314, "HLObjects.NAACCRLayOut.CompressMemoText_rtn", [&]() -> qint16 {
        sMemoText.clear();
        for (int k = 1; k <= m_textFieldsCount; ++k) {
            const int i = m_textFieldOrder[k];
            // Element 0 is not used, so the array needs TextFieldsCount + 1 elements.
            if (i >= sTextStrs.size())
                throw arrayTooShort(i);
            sMemoText += StripNonPrintable(sTextStrs[i]).trimmed() + separator;
        }
        return 0;
    });
}

// Returns 0 when the separators match the items, -1 when some were missing and 1 when there are
// more. The array must already be large enough; it is not extended here.
qint16 NAACCRLayout::GetMemoTextArray(QString &sMemoText, QStringList &sTextStrs) const
{
    return trapped(1313, "HLObjects.NAACCRLayOut.GetMemoTextArray", [&]() -> qint16 {
        // An empty text clears the items and counts as a match; the text itself stays empty.
        if (sMemoText.isEmpty()) {
            for (int k = 1; k <= m_textFieldsCount; ++k) {
                if (k >= sTextStrs.size())
                    throw arrayTooShort(k);
                sTextStrs[k].clear();
            }
            return 0;
        }
        qint16 result = 0;
        int p = -1; // position of the last separator used (0-based)
        for (int k = 1; k <= m_textFieldsCount; ++k) {
            const int s = p + 1;
            int next = sMemoText.indexOf(separator, s);
            // Missing separators are added to the caller's own text. With two items, "B" gains one
            // after the B and another for the second item, which becomes empty, and the result is
            // -1.
            if (next < 0) {
                result = -1;
                sMemoText += separator;
                next = sMemoText.size() - 1;
            }
            p = next;
            const int i = m_textFieldOrder[k];
            if (i >= sTextStrs.size())
                throw arrayTooShort(i);
            sTextStrs[i] = sMemoText.mid(s, p - s);
        }
        if (sMemoText.indexOf(separator, p + 1) >= 0)
            result = 1;
        return result;
    });
}

// Replaces the caller's array, so its earlier size does not matter. Start columns count from 1:
// start 5 with length 3 takes positions 4 to 6. A record that ends early gives a shorter or empty
// text, and an item without a positive length stays empty.
qint16 NAACCRLayout::GetTextFromNAACCRRec(const QString &NAACCRtext, QStringList &sTextStrs) const
{
    return trapped(1315, "HLObjects.NAACCRLayOut.GetTextFromNAACCRRec", [&]() -> qint16 {
        sTextStrs = QStringList();
        for (int i = 0; i <= m_textFieldsCount; ++i)
            sTextStrs << QString();
        for (int k = 1; k <= m_textFieldsCount; ++k) {
            const int i = m_textFieldOrder[k];
            const Field &f = m_fields[i];
            if (f.length <= 0)
                continue;
            if (f.start < 1)
                throw HLError::platform(PlatformError::InvalidArgument,
                                        QStringLiteral("Invalid procedure call or argument: text item %1 has no start column")
                                            .arg(f.name));
            sTextStrs[i] = NAACCRtext.mid(f.start - 1, f.length).trimmed();
        }
        return 0;
    });
}

} // namespace hl
