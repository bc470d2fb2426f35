// One application object for every test of the abstract room: the project
// and critical-field lists are widgets.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallFakesBeforeEachTest();
    QApplication app(argc, argv);
    InitTextTable();
    return RUN_ALL_TESTS();
}
