/*
 * Builds a benchmark database from a copy of the master: the constructor opens the copy, hands the
 * connection to the gateway, loads the layout, and fill() writes rows shaped by that layout. A
 * failed copy or a standard exception leaves its text in m_error and m_ok false, so callers check
 * ok() first.
 */
#include "GeneratedRegistry.h"

#include "Catalog.h"

#include <QFile>
#include <QStringList>
#include <sys/resource.h>

namespace {
// Distinct abstracts written one by one; the rest are copies of them
// under new ids, made by the database itself.
const int distinctAbstracts = 1000;

QString tableName(int t)
{
    return t == 1 ? QStringLiteral("Abstracts") : QStringLiteral("Abstracts_%1").arg(t);
}
} // namespace

int GeneratedRegistry::countFromEnvironment(int fallback)
{
    const int n = qEnvironmentVariableIntValue("BENCH_ABSTRACTS");
    // An unset, non-numeric, zero or negative value reads as no count and gives the fallback.
    return n > 0 ? n : fallback;
}

GeneratedRegistry::GeneratedRegistry(int count) : m_count(count)
{
    try {
        if (!QFile::copy(TAVRIN_APP_DIR "/MDBS/MASTER.MDB", path())) {
            m_error = "no MASTER.MDB: build the master_mdb target first";
            return;
        }
        // The copy takes over the master's permissions, so a read-only master would otherwise give
        // a database that cannot be written.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        registry = db::Connection::create();
        registry.Open(path());
        manager->setRegistry(registry);
        manager->setControl(registry);
        gateway.SetConnectionManager(manager);
        layout = gateway.GetNAACCRLayout(-1, "Description");
        gateway.SetNAACCRLayout(layout);
        fill();
        // Reached only after fill() has committed.
        m_ok = true;
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
}

void GeneratedRegistry::fill()
{
    const hl::NAACCRLayout &L = *layout;
    QStringList columns[4];
    QVector<int> fields[4];
    // Layout fields count from 1, and the table number is the array index, so slot 0 stays empty.
    for (int i = 1; i <= L.FieldsCount(); ++i)
        if (L.FieldType(i) != "X" && L.FieldAbsTable(i) >= 1 && L.FieldAbsTable(i) <= 3) {
            columns[L.FieldAbsTable(i)] << db::quoteIdent(L.FieldName(i));
            fields[L.FieldAbsTable(i)] << i;
        }
    // Remarks has no entry in fields[1]; it is the last column, so its value must also be appended
    // last.
    columns[1] << "Remarks";
    db::Transaction transaction(registry);
    const int distinct = std::min(m_count, distinctAbstracts);
    for (int id = 1; id <= distinct; ++id) {
        for (int t = 1; t <= 3; ++t) {
            QVariantList values{id};
            QStringList marks{"?"};
            for (int i : fields[t]) {
                QString v;
                // Days stay within 1 to 28, valid in every month: id 25 and field 30 give
                // 20050203. Other fields are zero-padded or cut to their last digits: id 2 and
                // field 10 make 72, stored as 072 at length 3 and as 2 at length 1.
                if (L.FieldJustification(i) == "D")
                    v = QString("20%1%2%3")
                            .arg(id % 20, 2, 10, QChar('0'))
                            .arg(1 + id % 12, 2, 10, QChar('0'))
                            .arg(1 + i % 28, 2, 10, QChar('0'));
                else
                    v = QString::number(id * 31 + i).rightJustified(L.FieldLength(i), '0').right(L.FieldLength(i));
                values << v;
                marks << "?";
            }
            if (t == 1) {
                QStringList texts;
                for (int k = 1; k <= L.TextFieldsCount(); ++k)
                    texts << QString("text %1 of abstract %2").arg(k).arg(id);
                // Character 2 ends every text item, the last one included.
                values << texts.join(QChar(2)) + QChar(2);
                marks << "?";
            }
            registry.Execute("INSERT INTO " + tableName(t) + " (AbsRefID, " + columns[t].join(", ") + ") VALUES ("
                                 + marks.join(", ") + ")",
                             values);
        }
    }
    // Copies under the following ids, a thousand at a time.
    for (int t = 1; t <= 3; ++t) {
        // With 2500 abstracts, base 1000 copies ids 1 to 1000 to 1001 to 2000, then base 2000
        // copies 1 to 500 to 2001 to 2500. Up to 1000 abstracts need no copies.
        const QString list = columns[t].join(", ");
        for (int base = distinct; base < m_count; base += distinct)
            registry.Execute("INSERT INTO " + tableName(t) + " (AbsRefID, " + list + ") SELECT AbsRefID + ?, " + list
                                 + " FROM " + tableName(t) + " WHERE AbsRefID <= ?",
                             {base, std::min(distinct, m_count - base)});
    }
    transaction.commit();
}

double peakResidentMiB()
{
    // This is a high-water mark that never falls, so earlier peaks in the process count too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}
