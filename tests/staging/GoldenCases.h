#pragma once
// The published golden cases, read for tests: 42 input cells, 38 outputs.
#include <string>
#include <vector>

struct GoldenCase {
    int line = 0;
    std::vector<std::string> cells;
};

std::vector<GoldenCase> ReadGoldenCases(const std::string& path);
