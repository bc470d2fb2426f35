/*
 * Starts real copies of the probe program on a temporary folder and checks which of them may go
 * on. Copy drives one process by lines: it reads what the probe prints and writes a request to
 * learn the state of its window. The tests read a copy's first line before starting the next one,
 * because that line appears only after the claim is decided. The last test claims folders
 * directly, with several SingleInstance objects in one process.
 */
#include "SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One copy of the probe program (a start like the real one's) on a folder.
class Copy
{
public:
    Copy(const QString &folder, const QString &mode)
    {
        m_process.setProgram(INSTANCE_PROBE);
        m_process.setArguments({folder, mode});
        // Only standard output is read as lines; kept apart, warnings on the error channel cannot
        // be taken for an answer.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The copies need no display this way.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        m_process.start();
    }
    ~Copy()
    {
        // The probe quits when its input closes, so this is the normal way to end it; kill is for
        // a copy that hangs.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    // The next line it prints, "" after the time.
    QString nextLine(int timeoutMs = 10000)
    {
        // The time applies to each wait, not to the whole line. A copy that ends without a further
        // line also gives "".
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(timeoutMs))
                return QString();
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    QString ask(const QByteArray &request)
    {
        m_process.write(request + "\n");
        m_process.waitForBytesWritten(5000);
        return nextLine();
    }
    bool endsWithin(int timeoutMs) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }

private:
    QProcess m_process;
};

class SecondStart : public ::testing::Test
{
protected:
    QTemporaryDir folder;
};

TEST_F(SecondStart, RaisesTheFirstCopyAndEnds)
{
    ASSERT_TRUE(folder.isValid());
    Copy first(folder.path(), "minimized");
    ASSERT_EQ(first.nextLine(), "running title=Tavrin");
    ASSERT_EQ(first.ask("state"), "window=minimized");

    Copy second(folder.path(), "normal");
    // The second copy was asked for a normal window but must end before it makes one.
    EXPECT_EQ(second.nextLine(), "ended");
    ASSERT_TRUE(second.endsWithin(10000));
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_EQ(first.ask("state"), "window=normal") << "restored and brought to the front";
}

TEST_F(SecondStart, GoesOnWhileTheFirstCopyHasNoMainWindowYet)
{
    ASSERT_TRUE(folder.isValid());
    Copy first(folder.path(), "nowindow");
    ASSERT_EQ(first.nextLine(), "running title=Tavrin");

    Copy second(folder.path(), "normal");
    EXPECT_EQ(second.nextLine(), "running title=Tavrin") << "starts normally, title unchanged";
    EXPECT_EQ(second.ask("state"), "window=normal");
}

TEST_F(SecondStart, AFirstCopyThatEndedLeavesTheWayFree)
{
    // The inner block ends the first copy: its destructor waits for the process, so the folder is
    // free before the next start.
    ASSERT_TRUE(folder.isValid());
    {
        Copy first(folder.path(), "normal");
        ASSERT_EQ(first.nextLine(), "running title=Tavrin");
    }
    Copy next(folder.path(), "minimized");
    EXPECT_EQ(next.nextLine(), "running title=Tavrin");
    Copy third(folder.path(), "normal");
    EXPECT_EQ(third.nextLine(), "ended") << "the new first copy answers requests";
}

TEST(SingleInstance, OnlyOneHolderPerFolder)
{
    QTemporaryDir folder;
    // Building the objects claims nothing; the order of the claim() calls decides who is first.
    SingleInstance one(folder.path());
    SingleInstance two(folder.path());
    EXPECT_TRUE(one.claim());
    EXPECT_TRUE(one.isFirstCopy());
    EXPECT_FALSE(two.claim());
    EXPECT_FALSE(two.isFirstCopy());

    QTemporaryDir otherFolder;
    SingleInstance elsewhere(otherFolder.path());
    EXPECT_TRUE(elsewhere.claim());
}

} // namespace
