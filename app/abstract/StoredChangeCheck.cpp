#include "StoredChangeCheck.h"

#include "ProgramState.h"
#include "ProjectTables.h"

namespace {

const QString KeyColumn = QStringLiteral("ABSREFID");

// The columns outside the layout that the save of a stored abstract writes.
QStringList savedAdministrativeColumns()
{
    QStringList columns = {QStringLiteral("COMPLETED"), QStringLiteral("NAMEX")};
    for (int p = FirstProjectId; p <= LastProjectId; ++p)
        columns << ProjectColumnName(p);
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

// Visits every column a save of a stored abstract writes: its key in
// LoadedAbstractValues, the name the registrar reads, its stored value.
template <typename Visit>
void forEachSavedColumn(hl::Abstract &rows, Visit visit)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    StoredForm stored(rows);
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const QString key = layout.FieldName(i).toUpper();
        if (key == KeyColumn)
            continue; // never written from the layout
        const QString description = layout.FieldDescription(i).trimmed();
        visit(key, description.isEmpty() ? layout.FieldName(i) : description, rows.FieldsByIndex(i));
    }
    for (const QString &column : savedAdministrativeColumns())
        if (layout.IndexByFieldName(column) < 1)
            visit(column, column, rows.Fields(column));
}

bool sameStored(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

QVariant keyOf(hl::Abstract &rows)
{
    StoredForm stored(rows);
    return rows.Fields(KeyColumn);
}

} // namespace

QHash<QString, QVariant> SavedColumnValues(hl::Abstract &rows)
{
    QHash<QString, QVariant> values;
    forEachSavedColumn(rows, [&](const QString &key, const QString &, const QVariant &value) { values.insert(key, value); });
    values.insert(KeyColumn, keyOf(rows));
    return values;
}

QStringList FieldsChangedSinceLoad(hl::Abstract &rows)
{
    const QVariant loadedKey = LoadedAbstractValues.value(KeyColumn);
    if (loadedKey.isNull() || !sameStored(loadedKey, keyOf(rows)))
        return {};
    QStringList changed;
    forEachSavedColumn(rows, [&](const QString &key, const QString &name, const QVariant &value) {
        if (!sameStored(LoadedAbstractValues.value(key), value))
            changed << name;
    });
    return changed;
}
