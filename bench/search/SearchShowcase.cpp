// Shows one window of the search room filled from a sample data folder (a
// copy of the shipped master, a few abstracts, the sample reference files
// imported), in English or Spanish, until it is closed.
#include "DataFolderStart.h"
#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "FakeRooms.h"
#include "ImportFileDialog.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"
#include "TickGrid.h"
#include "frmAbsSearch.h"
#include "frmDQImport.h"
#include "frmDeleteSearch.h"
#include "frmDocSearch.h"
#include "frmHPImport.h"
#include "frmRQImport.h"
#include "frmRegSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers a request for a folder at once with a null string, so the start never waits for a user.
class NoFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};

// Ignores the arguments of the request and returns path as it stands at that moment, so path has
// to be set before Select is clicked.
class SampleFile : public ImportFileDialog
{
public:
    QString chooseFile(const QString &, const QString &, const QString &) override { return path; }
    QString path;
};

QString sample(const char *name)
{
    return QStringLiteral(TAVRIN_SOURCE_DIR "/data/reference/") + QLatin1String(name);
}

void addAbstracts()
{
    // Each row lists its values in the order of the INSERT's columns, because they are bound by
    // position; a new column needs a value in all three rows and one more mark. Two patients are
    // named SMITH and share a facility, which gives the searches more than one match.
    const QVariantList rows[] = {
        {1033, "SMITH,JOHN,A", "19501231", "111223333", "1", "000412", "00", "20020115", "20020110", "C509", "0000123456", "1", "8500", "3", "00123", "20070301", "1", 1, "2007-03-04 10:20:30", "DOE"},
        {1034, "SMITH,MARY", "19621003", "234567891", "2", "000413", "01", "20030520", "20030518", "C619", "0000123456", "0", "8140", "3", "123", "20061112", "0", 2, "2007-03-04 10:20:30", "DOE"},
        {1040, "GARCIA,LUIS,M", "19451120", "345678912", "1", "000420", "00", "20011208", "20011201", "C180", "0000654321", "0", "8140", "3", "77", "20050101", "1", 0, "", "ROE"},
    };
    for (const QVariantList &r : rows) {
        RegistryConnection.Execute(
            "INSERT INTO Abstracts (AbsRefID, NameX, BirthDate, SOCSEC, Sex, AccNumHosp, SeqNumHosp, Date1stCont, DxDate, "
            "PSite, RepHosp, Lateral, HistTypeICDO3, BehaviorICDO3, MedRecNum, DateLastContact, VitalStatus, Completed, "
            "DateOffLoaded, Abstractor) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            r);
        // The other two tables get rows with just the key, so that each abstract is present in all
        // three.
        RegistryConnection.Execute("INSERT INTO Abstracts_2 (AbsRefID) VALUES (?)", {r[0]});
        RegistryConnection.Execute("INSERT INTO Abstracts_3 (AbsRefID) VALUES (?)", {r[0]});
    }
}

// Runs an import window without showing it. click() calls the handlers directly, so the file is
// chosen before the import starts and the work is done on return, when the window is destroyed. W
// needs public cmdSelect and cmdImport buttons.
template <class W>
void import(SampleFile &files, const char *file)
{
    files.path = sample(file);
    W w;
    w.cmdSelect->click();
    w.cmdImport->click();
}

} // namespace

// Fills the folder first and then builds the one window named by the first argument. Returns 1 if
// the master cannot be copied, 2 for an unknown window name, and otherwise the result of the event
// loop.
int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("frmAbsSearch");
    const int language = argc > 2 ? QByteArray(argv[2]).toInt() : 1033;

    QTemporaryDir root;
    const QString program = QDir(root.path()).filePath("program");
    if (!InstallMasterCopy(program, QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB")))
        return 1;
    InitTextTable();
    NoFolderDialog folders;
    DatabaseDisplay display;
    installDatabaseFolderDialog(&folders);
    installDatabaseDisplay(&display);
    StartDataFolder(program);
    LanguageID = TextLanguage = language;
    PIDLabel = QStringLiteral("SSN");
    PIDColumn = QStringLiteral("SOCSEC");
    addAbstracts();
    SampleFile files;
    // Installed before the three imports, whose Select buttons take the file name from it.
    installImportFileDialog(&files);
    import<frmRQImport>(files, "sample-rqs.txt");
    import<frmDQImport>(files, "sample-dqs.txt");
    import<frmHPImport>(files, "sample-hospitals.txt");

    // The branches need the concrete type to reach the widgets; the shared ending needs only a
    // QDialog to place, watch and delete.
    QDialog *window = nullptr;
    if (which == QLatin1String("frmAbsSearch")) {
        auto *w = new frmAbsSearch;
        w->show();
        w->cmdRetrieve->click();
        window = w;
    } else if (which == QLatin1String("frmDeleteSearch")) {
        auto *w = new frmDeleteSearch;
        w->show();
        w->cmdRetrieve->click();
        // Comes after the retrieve, so it changes the filled grid: one row shows without its tick.
        w->MSFlexGrid1->setTicked(1, false);
        window = w;
    } else if (which == QLatin1String("frmRegSearch")) {
        auto *w = new frmRegSearch;
        w->show();
        // Matches two of the three sample patients, SMITH,JOHN,A and SMITH,MARY, but not
        // GARCIA,LUIS,M.
        w->txtNamex->setText("SMITH");
        w->chkNamex->setChecked(true);
        w->cmdRetrieve->click();
        window = w;
    } else if (which == QLatin1String("frmDocSearch")) {
        // Set before the window is constructed, so it is already true for anything the window
        // reads while being built or shown.
        DoctorQueryActive = true;
        auto *w = new frmDocSearch;
        w->show();
        w->txtNamex->setText("S");
        w->chkNamex->setChecked(true);
        w->cmdRetrieve->click();
        window = w;
    } else if (which == QLatin1String("frmRQImport") || which == QLatin1String("frmDQImport")
               || which == QLatin1String("frmHPImport")) {
        // The casts give the inner and outer choices one common pointer type; unrelated window
        // pointers could not be mixed in a conditional expression.
        ReferenceImportWindow *w = which == QLatin1String("frmRQImport")   ? static_cast<ReferenceImportWindow *>(new frmRQImport)
                                   : which == QLatin1String("frmDQImport") ? static_cast<ReferenceImportWindow *>(new frmDQImport)
                                                                           : new frmHPImport;
        // The path still names the hospital file from the last import above, so it has to be set
        // again: for frmRQImport it goes back to "sample-rqs.txt". The same file is then imported
        // a second time, now with the window visible.
        files.path = sample(which == QLatin1String("frmRQImport")   ? "sample-rqs.txt"
                            : which == QLatin1String("frmDQImport") ? "sample-dqs.txt"
                                                                    : "sample-hospitals.txt");
        w->show();
        w->cmdSelect->click();
        w->cmdImport->click();
        window = w;
    } else {
        std::fprintf(stderr, "unknown window\n");
        return 2;
    }
    window->move(20, 20);
    // Ends app.exec() when the dialog finishes, whether by a button or by closing it.
    QObject::connect(window, &QDialog::finished, &app, &QApplication::quit);
    const int rc = app.exec();
    // The window goes before the databases are closed, so nothing it holds outlives the
    // connections.
    delete window;
    CloseDatabases();
    return rc;
}
