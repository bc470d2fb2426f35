// csgolden FILE...: runs golden-case files (plain or gzip) through the
// staging engine and reports each mismatch; exit status 0 only when every
// expected output of every case is reproduced.
#include "CsDataLocation.h"
#include "GoldenRun.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <iostream>

int main(int argc, char** argv)
{
    int first = 1, maxReported = 20;
    // -n N: report up to N mismatches per file (20 by default).
    if (argc > 2 && std::string(argv[1]) == "-n") {
        maxReported = std::atoi(argv[2]);
        first = 3;
    }
    if (argc <= first) {
        std::cerr << "usage: csgolden [-n N] FILE...\n";
        return 2;
    }
    std::string error;
    auto started = std::chrono::steady_clock::now();
    auto algorithm = csstaging::loadDefaultAlgorithm(&error);
    if (!algorithm) {
        std::cerr << "csgolden: " << error << "\n";
        return 2;
    }
    double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cerr << "algorithm read in " << int(loadSeconds * 1000) << " ms\n";
    csstaging::GoldenRun run(algorithm);
    long cases = 0, mismatched = 0;
    bool readError = false;
    started = std::chrono::steady_clock::now();
    for (int i = first; i < argc; ++i) {
        auto totals = run.runFile(argv[i], std::cout, maxReported);
        cases += totals.cases;
        mismatched += totals.mismatched;
        readError = readError || totals.readError;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    long rate = seconds > 0 ? long(double(cases) / seconds) : 0;
    std::cout << cases << " cases, " << mismatched << " mismatched, " << rate << " cases/s\n";
    return mismatched == 0 && !readError && cases > 0 ? 0 : 1;
}
