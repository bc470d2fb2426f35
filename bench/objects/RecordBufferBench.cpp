// Abstracts per second through CreateFacilityNAACCRBuffer and through
// UpdateAbstract, on 10,000 generated abstracts in a database made from the
// shipped master, each abstract selected by its id as the version
// conversion does.

#include "Abstract.h"
#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// An unset, non-numeric, zero or negative BENCH_ABSTRACTS reads as 0 or less and gives 10,000. The
// same count bounds the generated ids (1 to abstractCount) and the loops of both benchmarks.
const int abstractCount = qEnvironmentVariableIntValue("BENCH_ABSTRACTS") > 0 ? qEnvironmentVariableIntValue("BENCH_ABSTRACTS") : 10000;

// Registry and control are the same connection here, since the shipped master holds both sets of
// tables. ok turns true only at the end of the constructor, so a failed copy leaves layout null
// and both benchmarks skip. dir comes first so that it is destroyed last, after the members that
// use the database inside it.
struct GeneratedDatabase {
    QTemporaryDir dir;
    db::Connection registry;
    std::shared_ptr<hl::HLConnection> manager = std::make_shared<hl::HLConnection>();
    hl::HLDataSets gateway;
    std::shared_ptr<hl::NAACCRLayout> layout;
    QVector<QString> buffers;
    bool ok = false;

    GeneratedDatabase()
    {
        const QString path = dir.filePath("TAVRIN.MDB");
        if (!QFile::copy(TAVRIN_APP_DIR "/MDBS/MASTER.MDB", path))
            return;
        // QFile::copy carries the permissions over, so a read-only master would give a copy that
        // the inserts below cannot write to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        registry = db::Connection::create();
        registry.Open(path);
        manager->setRegistry(registry);
        manager->setControl(registry);
        gateway.SetConnectionManager(manager);
        // The layout has to be loaded before fill(), which takes the column names, lengths and
        // target tables from it.
        layout = gateway.GetNAACCRLayout(-1, "Description");
        fill();
        ok = true;
    }

    // One insert per table and abstract, every field filled to its length.
    void fill()
    {
        const hl::NAACCRLayout &L = *layout;
        // Indexed by table number, 1 to 3, so slot 0 is never inserted. Fields of type "X" are
        // left out of the INSERT.
        QStringList columns[4];
        QVector<int> fields[4];
        for (int i = 1; i <= L.FieldsCount(); ++i)
            if (L.FieldType(i) != "X") {
                columns[L.FieldAbsTable(i)] << L.FieldName(i);
                fields[L.FieldAbsTable(i)] << i;
            }
        // One transaction spans all the inserts; otherwise each statement would be committed on
        // its own, which is far slower in SQLite.
        db::Transaction t(registry);
        for (int id = 1; id <= abstractCount; ++id) {
            for (int table = 1; table <= 3; ++table) {
                // The id and its mark come first because AbsRefID leads the column list. From here
                // on, each value is added together with one mark, in column order.
                QVariantList values{id};
                QStringList marks{"?"};
                for (int i : fields[table]) {
                    QString v;
                    // The day is at most 28, so the date exists in every month: id 5 and field 30
                    // give month 06 and day 03, "20050603". Other fields get digits cut or padded
                    // to their length: id 12 and field 5 give 377, stored as "000377" in a field
                    // of six and "77" in a field of two.
                    if (L.FieldJustification(i) == "D")
                        v = QString("2005%1%2").arg(1 + id % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
                    else
                        v = QString::number(id * 31 + i).rightJustified(L.FieldLength(i), '0').right(L.FieldLength(i));
                    values << v;
                    marks << "?";
                }
                QStringList remarks;
                if (table == 1) {
                    for (int k = 1; k <= L.TextFieldsCount(); ++k)
                        remarks << QString("text %1 of abstract %2").arg(k).arg(id);
                    // Character 2 ends each text, the last one included, so two text fields give
                    // two texts and two separators.
                    values << remarks.join(QChar(2)) + QChar(2);
                    marks << "?";
                }
                const QString name = table == 1 ? "Abstracts" : "Abstracts_" + QString::number(table);
                // A table without layout columns still gets a row holding just the id, so each
                // abstract has its row in all three tables.
                registry.Execute("INSERT INTO " + name + " (AbsRefID" + (columns[table].isEmpty() ? "" : ", ")
                                     + columns[table].join(", ") + (table == 1 ? ", Remarks" : "") + ") VALUES ("
                                     + marks.join(", ") + ")",
                                 values);
            }
        }
        t.commit();
    }
};

// Built on the first call, which both benchmarks make before their timed loop, so generating the
// rows is not measured. Later calls share the same database and buffers.
GeneratedDatabase &database()
{
    static GeneratedDatabase d;
    return d;
}

} // namespace

// Leaves the record of abstract id at buffers[id - 1] for UpdateAbstract to write back. Clearing
// at the start of each pass keeps the number of buffers equal to abstractCount.
static void FacilityBuffer(benchmark::State &state)
{
    GeneratedDatabase &d = database();
    if (!d.ok) {
        state.SkipWithError("no MASTER.MDB: build the master_mdb target first");
        return;
    }
    for (auto _ : state) {
        d.buffers.clear();
        for (int id = 1; id <= abstractCount; ++id) {
            auto a = d.gateway.GetAbstract(id);
            a->setAutoFormatValues(true);
            d.buffers << d.gateway.CreateFacilityNAACCRBuffer(*a);
        }
    }
    state.SetItemsProcessed(state.iterations() * abstractCount);
}
BENCHMARK(FacilityBuffer)->Unit(benchmark::kSecond)->Iterations(1);

// Takes its input from FacilityBuffer, which is registered first and so runs first. A filter that
// selects this benchmark alone finds no buffers and ends in the skip.
static void UpdateAbstract(benchmark::State &state)
{
    GeneratedDatabase &d = database();
    if (!d.ok || d.buffers.size() != abstractCount) {
        state.SkipWithError("run FacilityBuffer first");
        return;
    }
    for (auto _ : state)
        for (int id = 1; id <= abstractCount; ++id)
            d.gateway.UpdateAbstract(id, d.buffers[id - 1]);
    state.SetItemsProcessed(state.iterations() * abstractCount);
}
BENCHMARK(UpdateAbstract)->Unit(benchmark::kSecond)->Iterations(1);
