#pragma once
// A data folder of its own for every test: the abstract tables (and the
// reference tables) as the master creates them, in TAVRIN.MDB, CATVALS.MDB
// and CONTROL.MDB opened as the program's connections; the message boxes
// scripted; the administrator gate answered by the test.

#include "Connection.h"
#include "ScriptedMessages.h"
#include "FakeRooms.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

// The gate opens when `open` is set; counts its showings.
class ScriptedGate : public FakeAdminWindows
{
public:
    void ShowAdminWindow() override;
    bool open = true;
    int shown = 0;
};

class SearchFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs every statement of data/master/schema/<file>.sql on the connection.
    static void runSchema(db::Connection &c, const QString &file);
    // The shipped reference tables: RQSV1 and DOCTORQUERY in CATVALS.MDB,
    // DQSV1 in CONTROL.MDB, with the rows data/master/rows holds for them.
    void addReferenceTables();
    // One abstract in the three abstract tables; columns of Abstracts by name.
    void addAbstract(qint64 id, const QMap<QString, QVariant> &columns = {});
    // The ids of each abstract table, in order.
    QList<qint64> ids(const QString &table = QStringLiteral("Abstracts"));
    QStringList shownTexts() const;
    // Runs `act` on the modal window that `open` shows, once it is up.
    static void whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &act);

    // A file of these records, each followed by `ending`; returns its path.
    QString writeFile(const QString &name, const QList<QByteArray> &records, const QByteArray &ending = "\r\n");
    // The rows of a query, each as its columns' texts ("<null>" for Null).
    QList<QStringList> rows(db::Connection &c, const QString &sql);

    QTemporaryDir root;
    ScriptedMessages messages;
    ScriptedGate gate;
};
