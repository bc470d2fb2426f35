#include "ImportRecord.h"

#include "MlStringModule.h"
#include "NAACCRText.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "modGlobals.h"

#include <algorithm>

namespace {

constexpr int VersionColumn = 19;
constexpr int VoidColumn = 4561;   // "VOID" in columns 4561 to 4564
constexpr int FlagColumnsA = 5196; // project n in column 5196 + n ...
constexpr int FlagColumnsB = 5924; // ... or in column 5924 + n
constexpr int VendorItem = 2170;

bool allDigits(const QString &v)
{
    if (v.isEmpty() || v.size() > 8)
        return false;
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool holdsOne(const QByteArray &record, int column)
{
    return record.size() >= column && record.at(column - 1) == '1';
}

} // namespace

QVector<FieldCut> ImportFieldCuts()
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QVector<FieldCut> cuts;
    cuts.reserve(L.FieldsCount());
    for (int f = 1; f <= L.FieldsCount(); ++f) {
        if (L.FieldName(f).toUpper() == QLatin1String("ABSREFID"))
            continue;
        FieldCut c;
        c.index = f;
        c.item = L.FieldNumber(f);
        c.start = L.FieldStart(f);
        c.length = L.FieldLength(f);
        c.date = L.FieldJustification(f) == QLatin1String("D");
        c.text = L.FieldType(f).startsWith(QLatin1Char('X'), Qt::CaseInsensitive);
        c.vendor = c.item == VendorItem;
        c.description = L.FieldDescription(f);
        cuts << c;
    }
    return cuts;
}

QString RecordRefusal(const QByteArray &record, qint64 n, const ImportFileCheck &file)
{
    if (record.size() != file.importRecordLength)
        return TextByNumber(2253).arg(n).arg(record.size()).arg(file.importRecordLength);
    // The first line-end byte must be the file's; the second is not examined.
    if (file.lineEndBytes > 0) {
        const char end = record.at(file.recordLength);
        if (end != (file.lineEndBytes == 2 ? '\r' : '\n'))
            return TextByNumber(2261).arg(n).arg(file.recordLength);
    }
    // Another version has other columns: its fields would be cut wrongly.
    const QString version = TextOfSingleBytes(record.constData() + VersionColumn - 1, 1);
    if (version != file.version)
        return TextByNumber(2254).arg(n).arg(version, file.version);
    return QString();
}

bool IsVoidedRecord(const QByteArray &record, const ImportFileCheck &file)
{
    const bool voidable = file.recordType == QLatin1Char('A') || file.recordType == QLatin1Char('M');
    return voidable && record.size() >= VoidColumn + 3 && record.mid(VoidColumn - 1, 4) == "VOID";
}

ImportedValue ImportFieldValue(const QByteArray &record, const FieldCut &cut)
{
    ImportedValue out;
    if (cut.start >= 1 && cut.start <= record.size()) {
        const qsizetype from = cut.start - 1;
        const qsizetype rest = record.size() - from;
        const qsizetype width = cut.length < 0 ? rest : std::min<qsizetype>(cut.length, rest);
        const char *bytes = record.constData() + from;
        // Outside text items a control byte is no character of the value:
        // it is stored as a blank, and the first one is told. The bytes are
        // copied only then.
        QByteArray cleaned;
        if (!cut.text) {
            for (qsizetype k = 0; k < width; ++k) {
                if (IsControlByte(static_cast<unsigned char>(bytes[k]))) {
                    if (cleaned.isEmpty()) {
                        cleaned = QByteArray(bytes, width);
                        out.controlColumn = int(from + k + 1);
                    }
                    cleaned[k] = ' ';
                }
            }
            if (!cleaned.isEmpty())
                bytes = cleaned.constData();
        }
        // Blanks at either end go before the bytes become text.
        qsizetype first = 0, last = width;
        while (first < last && bytes[first] == ' ')
            ++first;
        while (last > first && bytes[last - 1] == ' ')
            --last;
        out.value = TextOfSingleBytes(bytes + first, last - first);
    }
    if (cut.vendor && AutoFillVendorPref) {
        out.value = (QStringLiteral("TV ") + AppVersion).left(10);
        out.controlColumn = 0;
    }
    // MMDDYYYY into the display form of the language, the codes 99 for a
    // month or day kept in their places.
    if (cut.date && allDigits(out.value))
        out.value = hl::RecordDateForDisplay(out.value);
    if (cut.text)
        out.value = ReplaceNonPrintable(out.value);
    return out;
}

QString ColumnOfField(int column, const FieldCut &cut)
{
    return TextByNumber(2260).arg(column).arg(cut.item).arg(cut.description);
}

QString ControlByteLine(qint64 n, int column, const FieldCut &cut)
{
    return TextByNumber(2255).arg(n).arg(ColumnOfField(column, cut));
}

QVector<qint16> RecordProjects(const QByteArray &record, ImportOptions &options)
{
    QVector<qint16> member(LastProjectId + 1, 0);
    bool unflagged = true;
    if (options.useFileProjects) {
        for (int n = FirstProjectId; n <= LastProjectId; ++n) {
            if (holdsOne(record, FlagColumnsA + n) || holdsOne(record, FlagColumnsB + n)) {
                member[n] = -1;
                unflagged = false;
            }
        }
        // A record that flags no project also gets the first project of the list.
        if (unflagged && !options.projectChoice.isEmpty())
            options.projectChoice[0] = true;
    }
    if (unflagged) {
        for (int k = 0; k < options.listProjects.size(); ++k) {
            const int n = options.listProjects[k];
            if (n >= FirstProjectId && n <= LastProjectId)
                member[n] = k < options.projectChoice.size() && options.projectChoice[k] ? -1 : 0;
        }
    }
    return member;
}
