#pragma once
// The 2204-byte data card the program exchanges with the library: twenty
// version-1 inputs in, AJCC 6th edition and summary-stage displays and
// stored codes, error flags and a message out.
#include "CsStager.h"

#include <cstdint>
#include <string>

namespace csstaging {

constexpr int CardSize = 2204;

struct CardMember { int offset, length; };

namespace card {
// Inputs.
constexpr CardMember Histology{0, 4}, PrimarySite{4, 5}, Behavior{9, 1}, GradeCode{10, 1},
    AgeAtDiagnosis{11, 3}, TumorSize{14, 3}, Extension{17, 3}, TumorSizeExtEval{20, 1},
    LymphNodes{21, 2}, NodesEval{23, 1}, NodesPositive{24, 2}, NodesExamined{26, 2},
    MetsAtDiagnosis{28, 2}, MetsEval{30, 1}, SiteFactor1{31, 3}, SiteFactor2{34, 3},
    SiteFactor3{37, 3}, SiteFactor4{40, 3}, SiteFactor5{43, 3}, SiteFactor6{46, 3};
// Outputs: displays.
constexpr CardMember TDisplay{49, 12}, TDescDisplay{61, 4}, NDisplay{65, 12}, NDescDisplay{77, 4},
    MDisplay{81, 12}, MDescDisplay{93, 4}, StageGroupDisplay{97, 12}, T1977Display{109, 8},
    N1977Display{117, 8}, M1977Display{125, 8}, SS1977Display{133, 8}, T2000Display{141, 8},
    N2000Display{149, 8}, M2000Display{157, 8}, SS2000Display{165, 8};
// Outputs: stored codes, flags, message.
constexpr CardMember TCode{173, 3}, TDescCode{176, 3}, NCode{179, 3}, NDescCode{182, 3},
    MCode{185, 3}, MDescCode{188, 3}, StageGroupCode{191, 3}, SS1977Code{194, 3},
    SS2000Code{197, 3}, ErrorFlags{200, 4}, MessageText{204, 2000};
}  // namespace card

// ErrorFlags bits, as the program reads them.
namespace flags {
constexpr int32_t Other = 0x0001;   // an input or a result outside the card's groups
constexpr int32_t AjccT = 0x0002, AjccN = 0x0004, AjccM = 0x0008;
constexpr int32_t AjccTEval = 0x0010, AjccNEval = 0x0020, AjccMEval = 0x0040, AjccStage = 0x0080;
constexpr int32_t Ss77Ext = 0x0100, Ss77Nodes = 0x0200, Ss77Mets = 0x0400, Ss77Stage = 0x0800;
constexpr int32_t Ss2000Ext = 0x1000, Ss2000Nodes = 0x2000, Ss2000Mets = 0x4000, Ss2000Stage = 0x8000;
constexpr int32_t NoSchema = 0x008E | 0x0F00 | 0xF000;
}  // namespace flags

// The discriminator a case converted from version 1 carries in each
// discriminated site's selection table; tried when 988 selects no schema.
constexpr const char* ConvertedDiscriminator = "100";

class CardStager {
public:
    explicit CardStager(std::shared_ptr<const Algorithm> algorithm);

    // Reads the input members, stages, fills the output members in place.
    // Returns 0 when the case was staged, -1 when no schema fits.
    int calculate(unsigned char* cardBytes);

    // Schema chosen for site and histology alone, as the card does it:
    // discriminator 988, else the converted-case code; -1 none.
    int schemaFor(std::string_view site, std::string_view hist);

    const Stager& stager() const { return stager_; }

    // A version-1 two-character extension or nodes code in version 2.
    static std::string convertTwoCharacterCode(std::string_view code);

private:
    int32_t flagsOf(const StagingError& e) const;
    std::string messageOf(const StagingError& e) const;
    std::string noSchemaMessage(const std::string& site, const std::string& hist);

    Stager stager_;
    KeyId ssf_[26] = {};
};

// Writes the failure of the whole calculation (no data, no schema).
void writeCardFailure(unsigned char* cardBytes, int32_t errorFlags, const std::string& message);

}  // namespace csstaging
