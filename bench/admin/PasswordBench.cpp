// How long one password check takes with the program's Argon2id limits
// (the login's, the user window's and the administrator window's wait), and
// a plain comparison of an earlier version beside it as the floor.
#include "StoredPassword.h"

#include <benchmark/benchmark.h>

static void VerifyHashedPassword(benchmark::State &state)
{
    const QString stored = HashPassword(QStringLiteral("PW12345"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPassword(QStringLiteral("PW12345"), stored).matches);
    const PasswordHashLimits limits = passwordHashLimits();
    state.SetLabel(QStringLiteral("opslimit %1, memlimit %2 MiB")
                       .arg(limits.opsLimit).arg(limits.memLimit >> 20).toStdString());
}
BENCHMARK(VerifyHashedPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

static void ComparePlainPassword(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPassword(QStringLiteral("PW12346"), QStringLiteral("PW12345")).matches);
}
BENCHMARK(ComparePlainPassword)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
