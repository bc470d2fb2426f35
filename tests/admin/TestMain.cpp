// One application object for the administration windows' tests, with the
// password hashing made light and the pauses after a wrong password at zero;
// the program's settings go to a folder of the test run's own.
#include "FakeRoomsEachTest.h"
#include "MlStringModule.h"
#include "PasswordPause.h"
#include "StoredPassword.h"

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
    setPasswordHashLimits({1, size_t(8) << 10});
    PasswordPause::setSecondMs(0);
    return RUN_ALL_TESTS();
}
