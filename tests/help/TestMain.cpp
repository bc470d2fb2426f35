// One application object for every help test: the help window needs it.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallFakesBeforeEachTest();
    // The engine's collection and search index go to a cache folder of this
    // process alone: ctest runs the cases as parallel processes, and two
    // engines building one collection file at once wait on each other.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setApplicationName("tavrin-help-tests");
    InitTextTable();
    return RUN_ALL_TESTS();
}
