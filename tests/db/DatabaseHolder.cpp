// Holds a database file open through SQLite, as another program would: it
// opens the file, begins a read (which holds SQLite's shared lock whatever
// the journal mode), prints "ready", and ends the read and closes the file
// when its input ends. The file's journal mode is left as it is. Used by the tests that tell a file in use from a file beside
// which journals merely lie.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        if (!db.open() || !db.transaction())
            return 1;
        QSqlQuery q(db);
        if (!q.exec("SELECT count(*) FROM sqlite_master") || !q.next())
            return 1;
        std::printf("ready\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        q.finish();
        db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase("holder");
    return 0;
}
