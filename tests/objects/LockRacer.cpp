// objects_lock_racer: a second program for the lock tests. It opens the
// abstracts database at <path>, says "R" when it is ready and waits for a
// line on its input, so that two racers begin together, then takes <count> locks or
// counter values and prints one line per success ("W <what>"). The user
// BBB walks the locks from the last one down.
//   objects_lock_racer <path> cases|abstracts|tables|counter <user> <count>

#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "Notifier.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

namespace {
class Silent : public hl::Notifier
{
public:
    void notify(const QString &, const QString &, hl::NotifyIcon) override {}
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: objects_lock_racer <path> cases|abstracts|tables|counter <user> <count>\n");
        return 2;
    }
    Silent silent;
    hl::installNotifier(&silent);
    const QString mode = args[2];
    const int count = args[4].toInt();
    try {
        db::Connection registry = db::Connection::create();
        registry.Open(args[1]);
        auto manager = std::make_shared<hl::HLConnection>();
        manager->setRegistry(registry);
        manager->setUser(args[3]);
        hl::HLDataSets gateway;
        gateway.SetConnectionManager(manager);
        std::printf("R\n");
        std::fflush(stdout);
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return 3;
        // The second racer walks down, so the two meet and fight in the middle.
        const bool down = args[3] == "BBB";
        for (int step = 1; step <= count; ++step) {
            const int k = down ? count + 1 - step : step;
            if (mode == "cases" && manager->LockCase(QString::number(k)))
                std::printf("W %d\n", k);
            else if (mode == "abstracts" && manager->LockAbstract(k))
                std::printf("W %d\n", k);
            else if (mode == "tables") {
                QString codes = QString("T%1").arg(k, 2, 10, QChar('0'));
                if (manager->TablesLocked(codes))
                    std::printf("W %s\n", qPrintable(codes));
            } else if (mode == "counter")
                std::printf("W %d\n", gateway.NewBaseId("Race"));
            // A breath between two locks, as between two users' clicks: a
            // racer that never pauses keeps the other one waiting throughout.
            QThread::usleep(500);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "objects_lock_racer: %s\n", e.what());
        return 1;
    }
    return 0;
}
