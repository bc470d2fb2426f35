// One application object for every help test: the help window needs it.
#include "MlStringModule.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The engine's collection and search index go to a test cache folder.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setApplicationName("tavrin-help-tests");
    InitTextTable();
    return RUN_ALL_TESTS();
}
