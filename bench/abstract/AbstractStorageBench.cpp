// Loading and saving one abstract on a database of 100,000 generated
// abstracts, beside the sqlite3 shell reading and writing the same rows
// (the floor: one joined SELECT, and three UPDATEs in one transaction).

#include "FakeRooms.h"
#include "GeneratedRegistry.h"

#include <benchmark/benchmark.h>

namespace {
// The generated database shared with the data-object benchmarks.
GeneratedRegistry &database()
{
    static GeneratedRegistry d(GeneratedRegistry::countFromEnvironment(100000));
    return d;
}
} // namespace

#include "AbstractLoad.h"
#include "AbstractSave.h"
#include "FieldIndexes.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The program's state over the generated database, as the main window's load leaves it.
bool programReady()
{
    static const bool ready = [] {
        GeneratedRegistry &d = database();
        if (!d.ok())
            return false;
        InitTextTable();
        LanguageID = 1033;
        RegistryConnection = d.registry;
        ConnectionManager = d.manager;
        DataGateway->SetConnectionManager(d.manager);
        CurrentLayout = DataGateway->GetNAACCRLayout(-1, QStringLiteral("Description"));
        DataGateway->SetNAACCRLayout(CurrentLayout);
        CacheFieldIndexes([](int itemNo) { return int(CurrentLayout->IndexByNAACCRItemNo(itemNo)); });
        return true;
    }();
    return ready;
}

qint32 randomId() { return 1 + QRandomGenerator::global()->bounded(database().count()); }

void openAbstract(qint32 id)
{
    CurrentAbsRefID = id;
    AbstractIsNew = false;
    AbstractOpen = true;
    LoadDBAbstract();
}

void LoadOneAbstract(benchmark::State &state)
{
    ScriptedMessages messages;
    if (!programReady()) {
        state.SkipWithError("no generated database");
        return;
    }
    for (auto _ : state)
        openAbstract(randomId());
    if (!messages.shown().isEmpty())
        state.SkipWithError(messages.shown().first().text.toStdString().c_str());
}
BENCHMARK(LoadOneAbstract)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SaveOneAbstract(benchmark::State &state)
{
    ScriptedMessages messages;
    if (!programReady()) {
        state.SkipWithError("no generated database");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        openAbstract(randomId());
        state.ResumeTiming();
        if (!SaveAbsRtn())
            state.SkipWithError("the save failed");
    }
    if (!messages.shown().isEmpty())
        state.SkipWithError(messages.shown().first().text.toStdString().c_str());
}
BENCHMARK(SaveOneAbstract)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- the floor: the sqlite3 shell on the same file ----------------------

QString quoted(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Three UPDATEs writing every column of one abstract's rows with the values they hold.
QString rewriteStatements(qint32 id)
{
    QString script = QStringLiteral("BEGIN;\n");
    for (const QString table : {"Abstracts", "Abstracts_2", "Abstracts_3"}) {
        QSqlQuery q(RegistryConnection.database());
        q.exec(QStringLiteral("SELECT * FROM %1 WHERE AbsRefID = %2").arg(table).arg(id));
        if (!q.next())
            continue;
        const QSqlRecord r = q.record();
        QStringList sets;
        for (int c = 0; c < r.count(); ++c)
            if (r.fieldName(c) != QLatin1String("AbsRefID"))
                sets << r.fieldName(c) + QLatin1Char('=') + quoted(q.value(c));
        script += QStringLiteral("UPDATE %1 SET %2 WHERE AbsRefID = %3;\n").arg(table, sets.join(QLatin1Char(',')))
                      .arg(id);
    }
    return script + QStringLiteral("COMMIT;\n");
}

QString readStatement(qint32 id)
{
    return QStringLiteral("SELECT * FROM Abstracts a JOIN Abstracts_2 b ON b.AbsRefID = a.AbsRefID "
                          "JOIN Abstracts_3 c ON c.AbsRefID = a.AbsRefID WHERE a.AbsRefID = %1;\n")
        .arg(id);
}

// Seconds the shell needs for a script on the generated file.
double shellSeconds(const QString &script)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database().path()});
    if (!shell.waitForStarted())
        return -1;
    QElapsedTimer timer;
    timer.start();
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    while (shell.state() != QProcess::NotRunning) {
        shell.waitForReadyRead(100);
        shell.readAllStandardOutput();
    }
    return timer.nsecsElapsed() / 1e9;
}

// Per statement group: a run of `count` groups less a run of none.
void shellFloor(benchmark::State &state, const std::function<QString(qint32)> &group)
{
    if (!programReady()) {
        state.SkipWithError("no generated database");
        return;
    }
    const int count = 1000;
    for (auto _ : state) {
        QString script;
        for (int k = 0; k < count; ++k)
            script += group(randomId());
        const double empty = shellSeconds(QString());
        const double full = shellSeconds(script);
        if (full < 0) {
            state.SkipWithError("sqlite3 cannot be started");
            return;
        }
        state.SetIterationTime((full - empty) / count);
    }
}

void ShellReadsOneAbstract(benchmark::State &state) { shellFloor(state, readStatement); }
BENCHMARK(ShellReadsOneAbstract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void ShellWritesOneAbstract(benchmark::State &state) { shellFloor(state, rewriteStatements); }
BENCHMARK(ShellWritesOneAbstract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's hold on the generated database ends before the database does.
    ResetProgramState();
    return 0;
}
