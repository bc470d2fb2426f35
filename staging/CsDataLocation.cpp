/*
 * Finds the algorithm archive through dladdr, which names the module holding this code, and loads
 * it from that module's directory.
 */
#include "CsDataLocation.h"

#include <dlfcn.h>

namespace csstaging {

std::string algorithmFileBesideModule()
{
    // When dladdr gives no module name, the bare file name is returned, which is relative to the
    // working directory.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&algorithmFileBesideModule), &info) || !info.dli_fname)
        return AlgorithmFileName;
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    // The slash is kept, so "/opt/lib/x.so" gives "/opt/lib/" plus the file name.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + AlgorithmFileName;
}

std::shared_ptr<const Algorithm> loadDefaultAlgorithm(std::string* error)
{
    return Algorithm::load(algorithmFileBesideModule(), error);
}

}  // namespace csstaging
