#pragma once
// Where the algorithm archive lives: beside the module (library or program)
// that holds this code, under the name the build copies it to.
#include "CsAlgorithm.h"

#include <memory>
#include <string>

namespace csstaging {

constexpr const char* AlgorithmFileName = "cs-02.05.50.zip";

std::string algorithmFileBesideModule();
std::shared_ptr<const Algorithm> loadDefaultAlgorithm(std::string* error);

}  // namespace csstaging
