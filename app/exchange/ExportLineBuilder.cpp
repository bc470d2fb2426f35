/*
 * Builds an abstract's export line by copying stored text from the packed rows into a line of
 * blanks, and reads a field as a value where that is not possible. The constructor makes a plan of
 * all fields once; line walks it for each abstract, then sets the record type and the project
 * flags over the result. The date cache lives as long as the builder, while the packed rows may
 * end with any value read and are fetched again.
 */
#include "ExportLineBuilder.h"

#include "Abstract.h"
#include "NAACCRLayout.h"
#include "NAACCRText.h"
#include "PackedRows.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "RecordText.h"

namespace {

// The dates kept: a registry's dates are a few tens of thousands of days;
// past this many the cache starts again rather than grow.
constexpr int KeptDates = 100000;

} // namespace

ExportLineBuilder::ExportLineBuilder(const ExportMarkDate &mark)
    : m_mark(mark), m_layout(CurrentLayout), m_arrays(CurrentLayout->SharedControlArrays())
{
    const hl::NAACCRLayout &L = *m_layout;
    const int count = L.FieldsCount();
    m_blank = QString(ExportLineBytes, QLatin1Char(' '));
    m_fields.reserve(count);
    for (int i = 1; i <= count; ++i) {
        Field f;
        f.index = i;
        const int start = L.FieldStart(i), length = L.FieldLength(i);
        // A field that does not pass this test keeps length 0 and is not placed, so place can
        // write without a bounds check of its own. Starts count from 1: start 10 with length 3
        // fills indexes 9 to 11.
        if (start >= 1 && start + length <= ExportLineBytes) {
            f.start = start;
            f.length = length;
        }
        const QString j = L.FieldJustification(i);
        f.justification = j.size() == 1 ? j.front() : QChar();
        f.width = length;
        f.table = L.FieldAbsTable(i);
        f.date = j == QLatin1String("D");
        f.progress = ExportLineProgress(i, count);
        // A text item is read from the joined text items.
        f.generalWay = IsExportTextItem(i);
        // The mark's date stands in for an empty export date.
        f.mark = IsExportMarkField(i) && !mark.displayDate.isEmpty();
        // Converted once here, so that line can put it in any blank export date without converting
        // it again.
        if (f.mark)
            m_markText = ExportFieldText(i, mark.displayDate);
        m_fields << f;
    }
    m_typeField = L.IndexByNAACCRItemNo(RecordTypeItem);
    // Indexed by the project's number itself, hence one place more than LastProjectId.
    m_projectNames = QVector<QString>(LastProjectId + 1);
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        m_projectNames[n] = ProjectColumnName(n);
}

ExportLineBuilder::~ExportLineBuilder() = default;

void ExportLineBuilder::place(QChar *text, const Field &f, const QString &value) const
{
    if (f.length <= 0)
        return;
    // A longer value is cut to the field; a shorter one leaves the line's blanks after it.
    const int n = qMin<int>(int(value.size()), f.length);
    std::copy(value.constData(), value.constData() + n, text + f.start - 1);
}

ExportLineBuilder::DateText ExportLineBuilder::placeTheGeneralWay(hl::Abstract &selection, const Field &f, QChar *text)
{
    QString v = selection.Fields(f.index).toString();
    DateText made;
    // Tells of the value as read, before the mark's date replaces it. line needs this to keep the
    // mark's date out of the cache.
    made.blank = v.trimmed().isEmpty();
    if (IsExportMarkField(f.index) && !m_mark.displayDate.isEmpty() && made.blank)
        v = m_mark.displayDate;
    made.text = ExportFieldText(f.index, v);
    place(text, f, made.text);
    return made;
}

QByteArray ExportLineBuilder::line(hl::Abstract &selection, const LineProgress &progress)
{
    QString buffer = m_blank;
    QChar *const text = buffer.data(); // the line's own copy from here
    std::vector<hl::SplitSelection::PackedRowRef> rows;
    // Once packed is false it stays so for this abstract, and the remaining fields go the general
    // way.
    bool packed = selection.packedRows(m_arrays, rows);
    for (const Field &f : m_fields) {
        if (progress && f.progress)
            progress(f.progress);
        const db::PackedSpan *span = nullptr;
        QByteArrayView stored;
        if (packed && !f.generalWay && f.length > 0) {
            // A table number outside the rows, a row without spans or a column of -1 leaves span
            // null, which sends the field the general way.
            const hl::SplitSelection::PackedRowRef *row =
                f.table >= 1 && size_t(f.table) < rows.size() ? &rows[size_t(f.table)] : nullptr;
            const int column = row && row->spans && f.index < row->columns->size() ? (*row->columns)[f.index] : -1;
            if (column >= 0) {
                span = &(*row->spans)[size_t(column)];
                stored = row->text.sliced(span->from, span->length);
            }
        }
        if (span && span->kind == db::PackedSpan::Null) {
            if (f.mark) // read as an empty text
                place(text, f, m_markText);
            continue; // the field stays blank
        }
        if (span && span->kind == db::PackedSpan::Text) {
            if (!f.date && !f.mark) {
                // When writeRecordText returns false, control leaves this block and the field is
                // placed the general way below.
                if (hl::writeRecordText(stored, f.justification, f.width, false, text + f.start - 1,
                                        ExportLineBytes - (f.start - 1), f.length))
                    continue;
            } else if (const auto kept = m_dates.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
                       f.date && kept != m_dates.cend()) {
                // The same cached blank date gives the mark's date in the export date field and
                // its own text in any other date field.
                place(text, f, f.mark && kept->blank ? m_markText : kept->text);
                continue;
            }
        }
        const DateText made = placeTheGeneralWay(selection, f, text);
        // Kept: what the stored date puts in the line of itself (not the mark's).
        if (span && span->kind == db::PackedSpan::Text && f.date && !(f.mark && made.blank)) {
            if (m_dates.size() >= KeptDates)
                m_dates.clear();
            // The key is a copy because the cache outlives the row. The lookup above can borrow
            // the bytes, since its key is needed for that one call.
            m_dates.insert(stored.toByteArray(), made);
        }
        // Reading a value the general way may end table 1's packed text.
        if (packed)
            packed = selection.packedRows(m_arrays, rows);
    }
    buffer.truncate(NAACCRLineLength);
    // The first character of a type that is not blank replaces what the fields put at index 0; a
    // blank type leaves it.
    if (m_typeField > 0) {
        const QString type = selection.Fields(m_typeField).toString().trimmed();
        if (!type.isEmpty())
            buffer[0] = type.at(0);
    }
    // Project 1 goes to index ProjectFlagColumn and project 3 two places further. Running after
    // the field loop, the flags replace whatever a field wrote there.
    for (int n = FirstProjectId; n <= LastProjectId; ++n)
        buffer[ProjectFlagColumn + n - 1] = QLatin1Char(ProjectFlag(selection.ColumnValue(m_projectNames[n])));
    QByteArray out = SingleByteText(buffer);
    out.append("\r\n", 2);
    return out;
}
