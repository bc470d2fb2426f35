#include "StoredChangeCheck.h"

#include "ProgramState.h"
#include "ProjectTables.h"

namespace {

const QString KeyColumn = QStringLiteral("ABSREFID");

// The columns outside the layout that the save of a stored abstract writes.
const QStringList &savedAdministrativeColumns()
{
    static const QStringList columns = [] {
        QStringList c = {QStringLiteral("COMPLETED"), QStringLiteral("NAMEX")};
        for (int p = FirstProjectId; p <= LastProjectId; ++p)
            c << ProjectColumnName(p);
        return c;
    }();
    return columns;
}

// The stored form is what is compared: AutoFormatValues off while reading.
class StoredForm
{
public:
    explicit StoredForm(hl::Abstract &rows) : m_rows(rows), m_was(rows.AutoFormatValues())
    {
        m_rows.setAutoFormatValues(false);
    }
    ~StoredForm() { m_rows.setAutoFormatValues(m_was); }
    StoredForm(const StoredForm &) = delete;
    StoredForm &operator=(const StoredForm &) = delete;

private:
    hl::Abstract &m_rows;
    bool m_was;
};

// What the registrar reads for the value at `position`.
QString nameAt(int position)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    if (position > layout.FieldsCount())
        return savedAdministrativeColumns().value(position - layout.FieldsCount() - 1);
    const QString description = layout.FieldDescription(position).trimmed();
    return description.isEmpty() ? layout.FieldName(position) : description;
}

bool sameStored(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

} // namespace

// The values by position: 0 the abstract's id, 1 to FieldsCount the layout
// fields (the key's own slot left empty), then the administrative columns in
// their order (a column that is also a layout field left empty).
QVariantList SavedColumnValues(hl::Abstract &rows)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    StoredForm stored(rows);
    const QStringList &columns = savedAdministrativeColumns();
    QVariantList values;
    values.reserve(1 + layout.FieldsCount() + columns.size());
    values << rows.Fields(KeyColumn);
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        values << (layout.FieldName(i).compare(KeyColumn, Qt::CaseInsensitive) == 0 ? QVariant() : rows.FieldsByIndex(i));
    for (const QString &column : columns)
        values << (layout.IndexByFieldName(column) > 0 ? QVariant() : rows.Fields(column));
    return values;
}

QStringList FieldsChangedSinceLoad(hl::Abstract &rows)
{
    const QVariantList &loaded = LoadedAbstractValues;
    if (loaded.isEmpty() || loaded.first().isNull())
        return {};
    const QVariantList now = SavedColumnValues(rows);
    if (now.size() != loaded.size() || !sameStored(loaded.first(), now.first()))
        return {}; // remembered of another abstract, or of another layout
    QStringList changed;
    for (int position = 1; position < now.size(); ++position)
        if (!sameStored(loaded[position], now[position]))
            changed << nameAt(position);
    return changed;
}
