// The accession register of 1,000 generated abstracts written as a PDF file,
// beside the floor of reading the same rows alone:
//   build/bench/reports_bench
#include "FakeRooms.h"
#include "ListingReports.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "SampleDataFolder.h"

#include "DatabaseOpening.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Benchmark functions receive only their state, so main passes its temporary folder through this
// pointer. It is null until main sets it and does not own the folder.
QTemporaryDir *folder = nullptr;

// Values derive from the id: abstract 9 gets facility "0000000002" (9 % 7), accession number
// "2008000009", vital status "0" and record number "100009". The rows thus spread over seven
// facilities, while the fixed dates and codes are the same in each.
void generate(int count)
{
    db::Transaction rows(RegistryConnection);
    for (int id = 1; id <= count; ++id)
        RegistryConnection.Execute(
            "INSERT INTO Abstracts (AbsRefID, RepHosp, AccNumHosp, SeqNumHosp, NameX, BirthDate, DxDate, "
            "DateLastContact, VitalStatus, SOCSEC, Sex, PSite, Lateral, HistTypeICDO3, BehaviorICDO3, MedRecNum) "
            "VALUES (?, ?, ?, '00', ?, '19500314', '20080602', '20090930', ?, '123456789', '2', 'C504', '2', "
            "'8500', '3', ?)",
            {id, QString("%1").arg(id % 7, 10, 10, QChar('0')), QString("2008%1").arg(id, 6, 10, QChar('0')),
             QString("NAME%1,FIRST,MIDDLE").arg(id), QString::number(id % 3), QString::number(100000 + id)});
    rows.commit();
}

void BM_ReadRegisterRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ListingRows(Listing::AccessionRegister));
}
BENCHMARK(BM_ReadRegisterRows)->Unit(benchmark::kMillisecond);

// The rows are read again inside the timed loop, so the time above BM_ReadRegisterRows is the
// share of layout and PDF writing. Each pass writes to the same path.
void BM_AccessionRegisterToPdf(benchmark::State &state)
{
    const QString path = folder->filePath("register.pdf");
    for (auto _ : state) {
        const report::ReportDocument doc =
            report::LayOutReport(ListingDefinition(Listing::AccessionRegister), ListingRows(Listing::AccessionRegister));
        report::WriteReportPdf(doc, path);
        state.counters["pages"] = doc.pages.size();
    }
}
BENCHMARK(BM_AccessionRegisterToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    InitTextTable();
    QTemporaryDir root;
    folder = &root;
    OpenSampleDataFolder(root.path(), 1033);
    PIDLabel = "SSN";
    PIDColumn = "SOCSEC";
    // The rows go in after the folder is opened, which sets up the connection, and before any
    // benchmark reads them.
    generate(1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closed while root still exists, because the temporary folder is deleted when main returns.
    CloseDatabases();
    ResetProgramState();
    return 0;
}
