// One application object for every test of the reports room: reports are
// laid out with fonts and the windows are widgets. Pauses are off.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"
#include "PrintPause.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallFakesBeforeEachTest();
    QApplication app(argc, argv);
    InitTextTable();
    SetPrintPausesOn(false);
    return RUN_ALL_TESTS();
}
