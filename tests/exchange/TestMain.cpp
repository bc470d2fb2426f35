// One application object for every test of the exchange room: its windows
// are driven offscreen.
#include "MlStringModule.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InitTextTable();
    return RUN_ALL_TESTS();
}
