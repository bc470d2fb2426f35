// metabuild: writes a validation metafile from its readable description.
//   metabuild <description> <metafile>
#include <cstdio>
#include <exception>

#include "Catalogue.h"
#include "Description.h"
#include "MetafileWriter.h"

// Exit status is 2 for wrong usage, 1 when a step throws and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: metabuild <description> <metafile>\n");
        return 2;
    }
    try {
        metabuild::Catalogue catalogue = metabuild::readDescriptionFile(argv[1]);
        // The whole image is built before writeFile opens the target, so a faulty description
        // leaves an existing metafile untouched.
        metabuild::writeFile(argv[2], metabuild::buildMetafile(catalogue));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "metabuild: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
