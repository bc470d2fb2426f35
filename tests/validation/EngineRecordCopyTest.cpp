// The whole-record copy into the engine writes, for every field that is no
// date, the bytes of the field's text in the engine's code page as the
// engine takes a text of the working width (OemText of the text filled with
// blanks to 100 characters, 10 of a text item): over odd texts (longer
// than the field and than the working width, with a Nul, characters beyond
// ASCII, characters the code page lacks, blanks only), fields laid over
// each other written in field order.
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "ProgramState.h"

#include <cstring>

namespace {

class EngineRecordCopyTest : public BridgeFixture
{
};

// The engine record the copy must leave for the texts in the layout: each
// field's working text in the code page, copied into its columns as the
// engine copies a text (up to the field's length or a Nul, blanks after).
QByteArray expectedRecord(const QByteArray &before)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QByteArray record = before;
    for (int i = 1; i <= L.FieldsCount(); ++i) {
        if (L.FieldJustification(i).compare("D", Qt::CaseInsensitive) == 0)
            continue;
        const QString stored = L.fieldvalue(i);
        const QString working = stored.left(100).leftJustified(100, ' ');
        const QByteArray text =
            stored.isEmpty() ? QByteArray(" ") : OemText(L.FieldType(i) == "X" ? working.left(10) : working);
        const int start = L.FieldStart(i), count = L.FieldLength(i);
        if (count <= 0 || start < 1 || start + count - 1 > record.size())
            continue;
        std::memset(record.data() + start - 1, ' ', size_t(count));
        std::memcpy(record.data() + start - 1, text.constData(), strnlen(text.constData(), size_t(count)));
    }
    return record;
}

TEST_F(EngineRecordCopyTest, EveryTextFieldHoldsItsWorkingTextInTheCodePage)
{
    startEngine();
    const QStringList texts = {"7", " 12 ", "ABC", QString(150, 'W') + "END", QString(99, 'x') + QString::fromUtf8("é"),
                               QString("a") + QChar(0) + "b", QString::fromUtf8("Ñandú"), QString::fromUtf8("北京"),
                               QString::fromUtf8("🙂 smile"), "   ", QString::fromUtf8("€") + "5", "\t\r\n",
                               QString(12, '9'), "", QString::fromUtf8("ÿ") + QString(120, 'y')};
    hl::NAACCRLayout &L = *CurrentLayout;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= L.FieldsCount(); ++i)
            L.setFieldvalue(i, L.FieldJustification(i) == "D" ? QString() : texts[(i * 7 + round) % texts.size()]);
        subsystems::validation().LoadAbstractIntoEngine(0);
        QByteArray record;
        ASSERT_EQ(0, Engine().RetrieveRecord(EngineRecordHandle, EngineRecordLength, record));
        // The date fields are written by name, where the engine keeps them:
        // their columns are taken from the record as it is.
        QByteArray expected = expectedRecord(record);
        for (int i = 1; i <= L.FieldsCount(); ++i)
            if (L.FieldJustification(i) == "D")
                expected.replace(L.FieldStart(i) - 1, L.FieldLength(i), record.mid(L.FieldStart(i) - 1, L.FieldLength(i)));
        ASSERT_EQ(record.size(), expected.size());
        for (int c = 0; c < record.size(); ++c)
            ASSERT_EQ(record[c], expected[c]) << "round " << round << " column " << c + 1;
    }
}

} // namespace
