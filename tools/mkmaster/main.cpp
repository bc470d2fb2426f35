// mkmaster: turns the text form of the master database (data/master) into
// the SQLite file that the program copies and creates its databases from.
#include "MasterBuilder.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkmaster <master text folder> <output MASTER.MDB>\n");
        return 2;
    }
    try {
        MasterBuilder::build(args[1], args[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkmaster: %s\n", e.what());
        return 1;
    }
    return 0;
}
