// One application object for every test of the entry window; the program's
// settings go to a folder of the test run's own.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallFakesBeforeEachTest();
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    InitTextTable();
    return RUN_ALL_TESTS();
}
