#pragma once
// Runs golden-case files through the staging engine and compares every
// expected output: one case a line, 42 input cells then 38 output cells.
// A file whose first line is "# site,histology,ssf25,..." holds schema
// choices instead: site, histology, discriminator and the expected schema
// id (empty: none) a line.
#include "CsStager.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace csstaging {

struct GoldenTotals {
    long cases = 0;
    long mismatched = 0;      // cases with at least one differing output
    bool readError = false;
};

class GoldenRun {
public:
    explicit GoldenRun(std::shared_ptr<const Algorithm> algorithm);
    // Reads a plain or gzip file; reports mismatches (up to maxReported) on out.
    GoldenTotals runFile(const std::string& path, std::ostream& out, int maxReported = 20);
    // Stages one golden case (a line of 80 cells) and names each output
    // that differs from the expected one; empty when all agree.
    std::vector<std::string> compareLine(std::string_view line);
    std::vector<std::string> compare(const std::vector<std::string_view>& cells);
    Stager& stager() { return stager_; }

private:
    Stager stager_;
    std::vector<KeyId> inputKeys_, outputKeys_;
    std::vector<std::string_view> outputNames_;
};

}  // namespace csstaging
