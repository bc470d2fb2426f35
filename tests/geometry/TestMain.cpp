// One application object for the placement tests; the program's settings
// go to a folder of the test run's own.
#include "MlStringModule.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    InitTextTable();
    return RUN_ALL_TESTS();
}
