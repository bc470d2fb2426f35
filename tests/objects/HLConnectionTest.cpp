// The connection manager: connection references, Connect, Disconnect,
// transactions and the library-wide settings.

#include "HLConnection.h"
#include "HLError.h"
#include "modGlobals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using hl::HLConnection;
using hl::HLError;

// Gives each test an empty database file at path and default settings. The file is only created
// here; tests that need a connection open their own.
class Connections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hl::settings() = hl::LibrarySettings();
        path = dir.filePath("TAVRIN.MDB");
        db::createDatabase(path);
    }
    // The settings are shared by the whole process, so values left by one test would reach the
    // next.
    void TearDown() override { hl::settings() = hl::LibrarySettings(); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(Connections, EmptyReferencesReadAsOneUnopenedConnection)
{
    HLConnection m;
    // An unset reference reads as a real connection object in state 0 (closed), not as null. A
    // second read returns the same object, and Catval and Control each have their own.
    const db::Connection registry = m.Registry();
    EXPECT_FALSE(registry.isNull());
    EXPECT_EQ(registry.State(), 0);
    EXPECT_TRUE(m.Registry().sameAs(registry));
    EXPECT_EQ(m.Control().State(), 0);
    EXPECT_TRUE(m.Catval().sameAs(m.Catval()));
    EXPECT_FALSE(m.Catval().sameAs(m.Control()));
    EXPECT_EQ(m.Edits(), nullptr);
    // Track still reads as null after being set to a valid object.
    m.setTrack(&m);
    EXPECT_EQ(m.Track(), nullptr);
}

TEST_F(Connections, ConnectOpensANewConnectionTheManagerDoesNotKeep)
{
    HLConnection m;
    db::Connection c = m.Connect("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path, hl::hlModeReadWrite, 20, 0);
    EXPECT_EQ(c.State(), 1);
    // The caller holds the opened connection; Registry stays closed until setRegistry is called.
    EXPECT_FALSE(m.Registry().sameAs(c));
    EXPECT_EQ(m.Registry().State(), 0);
}

TEST_F(Connections, ConnectFailureRaises1000AndChangesNothing)
{
    HLConnection m;
    const db::Connection before = m.Registry();
    try {
        m.Connect("Data Source=" + dir.filePath("MISSING.MDB"), hl::hlModeReadWrite, 20, 0);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.code(), 1000);
        EXPECT_EQ(e.source(), "HLObjects.HLConnecion.Connect");
        EXPECT_TRUE(e.description().contains("MISSING.MDB"));
    }
    // The failed call must leave the very same Registry object in place, not just another closed
    // one.
    EXPECT_TRUE(m.Registry().sameAs(before));
}

// A connection string may carry a password: no error repeats it.
TEST_F(Connections, ConnectFailuresNeverQuoteTheConnectionString)
{
    HLConnection m;
    const QString secret = "Jet OLEDB:Database Password=s3cret";
    // Covers two ways to fail: a string with no Data Source, and one that names a file that does
    // not exist.
    for (const QString &cs : {"Provider=Microsoft.Jet.OLEDB.4.0;" + secret,
                              "Provider=Microsoft.Jet.OLEDB.4.0;" + secret + ";Data Source=" + dir.filePath("MISSING.MDB")}) {
        try {
            m.Connect(cs, hl::hlModeReadWrite, 20, 0);
            FAIL() << cs.toStdString();
        } catch (const HLError &e) {
            EXPECT_EQ(e.code(), 1000);
            EXPECT_FALSE(e.description().contains("s3cret")) << e.description().toStdString();
            // The text is checked in what() as well as in description(), since either could end up
            // in a log or message.
            EXPECT_FALSE(QString::fromLocal8Bit(e.what()).contains("s3cret"));
        }
    }
}

TEST_F(Connections, DisconnectClosesOnlyAnOpenRegistry)
{
    HLConnection m;
    m.Disconnect(); // never set: nothing to close
    EXPECT_EQ(m.Registry().State(), 0);

    db::Connection c = db::Connection::create();
    c.Open(path);
    m.setRegistry(c);
    db::Connection control = db::Connection::create();
    control.Open(path);
    m.setControl(control);
    m.Disconnect();
    // The test's own handle c sees the close, because it refers to the same connection as the
    // manager's Registry. The manager then drops it and reads as a different, unopened one.
    EXPECT_EQ(c.State(), 0);
    EXPECT_FALSE(m.Registry().sameAs(c));
    EXPECT_EQ(m.Registry().State(), 0);
    // Control stays open even though it uses the same file.
    EXPECT_EQ(control.State(), 1);
}

TEST_F(Connections, TransactionsRunOnRegistry)
{
    HLConnection m;
    db::Connection c = db::Connection::create();
    c.Open(path);
    // The table is created before BeginTrans, so the rollback below cannot remove it.
    c.Execute("CREATE TABLE T (A INTEGER)");
    m.setRegistry(c);
    m.BeginTrans();
    c.Execute("INSERT INTO T VALUES (1)");
    m.RollBackTrans();
    m.BeginTrans();
    c.Execute("INSERT INTO T VALUES (2)");
    m.CommitTrans();
    // Statements run directly on c take part in the manager's transactions. Row 1 is rolled back
    // and row 2 committed, so the list is "2"; without the rollback it would also contain 1.
    EXPECT_EQ(c.scalar("SELECT group_concat(A) FROM T").toString(), "2");
    // No transaction is open any more, so another commit must throw.
    EXPECT_ANY_THROW(m.CommitTrans());
}

TEST_F(Connections, SettingsAreSharedByEveryManager)
{
    HLConnection a, b;
    // Values are set through a and read through b or hl::settings(), which shows that neither
    // manager keeps its own copy.
    EXPECT_TRUE(a.SetLocale(hl::iSpanishGeneral).isNull());
    EXPECT_EQ(b.Locale(), 1);
    a.setUser("ABC");
    a.setApplicationName("Tavrin");
    a.setPreserveRecordsets(true);
    a.DataAccessType("ADO");
    EXPECT_EQ(b.User(), "ABC");
    EXPECT_EQ(b.ApplicationName(), "Tavrin");
    EXPECT_TRUE(hl::settings().PreserveRecordsets);
    EXPECT_EQ(hl::settings().DataAccessType, "ADO");

    // A negative locale is accepted and stored as given.
    EXPECT_EQ(a.SetLocale(-5).isNull(), true);
    EXPECT_EQ(b.Locale(), -5);
    try {
        // 40000 is above 32767, the largest signed 16-bit value, and raises Overflow. The locale
        // must still be -5 afterwards, so a refused value is never stored.
        a.SetLocale(40000);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), hl::PlatformError::Overflow);
    }
    EXPECT_EQ(b.Locale(), -5);
}
