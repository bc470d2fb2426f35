// The staging library's data card filled from outside: the twenty inputs
// of a card come from an abstract, which came from a NAACCR file or the
// keyboard. The rest of the card is what the program leaves in it.
#include "CsDataLocation.h"
#include "CsDatacard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

csstaging::CardStager &stager()
{
    static csstaging::CardStager instance([] {
        std::string error;
        auto algorithm = csstaging::loadDefaultAlgorithm(&error);
        if (!algorithm) {
            std::fprintf(stderr, "staging archive: %s\n", error.c_str());
            std::abort();
        }
        return algorithm;
    }());
    return instance;
}

} // namespace

// The algorithm (about 12 MB of tables) loads once, before the clock of the
// first input starts.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    stager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr std::size_t inputs = csstaging::card::SiteFactor6.offset + csstaging::card::SiteFactor6.length;
    std::vector<unsigned char> card(csstaging::CardSize, ' ');
    std::memcpy(card.data(), data, size < inputs ? size : inputs);
    const int result = stager().calculate(card.data());
    if (result != 0 && result != -1) std::abort();
    const std::string site(reinterpret_cast<const char *>(card.data()) + csstaging::card::PrimarySite.offset,
                           csstaging::card::PrimarySite.length);
    const std::string histology(reinterpret_cast<const char *>(card.data()) + csstaging::card::Histology.offset,
                                csstaging::card::Histology.length);
    stager().schemaFor(site, histology);
    return 0;
}
