// One application object for the administration windows' tests, with the
// password hashing made light and the pauses after a wrong password at zero.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"
#include "PasswordPause.h"
#include "StoredPassword.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallFakesBeforeEachTest();
    QApplication app(argc, argv);
    InitTextTable();
    setPasswordHashLimits({1, size_t(8) << 10});
    PasswordPause::setSecondMs(0);
    return RUN_ALL_TESTS();
}
