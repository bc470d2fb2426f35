/*
 * Stages one case held in a fixed-layout byte card, reading the inputs from it and writing the
 * results back in place. Constant tables tie the algorithm's keys to card members and error bits.
 * CardStager::calculate walks them: it copies the inputs out, zeroes the output area, chooses a
 * schema, fills the stager, runs it, then writes outputs, flags and message. The stager holds the
 * case between these steps, so inputs must be set before stage() and messageOf must be called
 * while the same case is loaded.
 */
#include "CsDatacard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace csstaging {

namespace {

// A member that fills its whole width has no NUL, so the search for the end stops at the member's
// length. A 3-byte member holding "100" is read as just those three bytes.
std::string memberText(const unsigned char* cardBytes, CardMember m)
{
    const char* p = reinterpret_cast<const char*>(cardBytes + m.offset);
    size_t n = strnlen(p, size_t(m.length));
    return std::string(trimBlanks(std::string_view(p, n)));
}

// Cuts a value that is too long and fills the rest of a short one with NULs. A value as long as
// the member leaves no NUL, so a reader must go by the member's length.
void putMember(unsigned char* cardBytes, CardMember m, std::string_view value)
{
    size_t n = std::min(value.size(), size_t(m.length));
    std::memset(cardBytes + m.offset, 0, size_t(m.length));
    std::memcpy(cardBytes + m.offset, value.data(), n);
}

void putMessage(unsigned char* cardBytes, const std::string& message)
{
    // At most length - 1 bytes, so the text always ends with a NUL.
    std::string_view text(message);
    putMember(cardBytes, card::MessageText, text.substr(0, size_t(card::MessageText.length - 1)));
}

// Stores the flags low byte first whatever the host's byte order, and without needing the card to
// be aligned: 0x0102 becomes the bytes 02 01 00 00.
void putFlags(unsigned char* cardBytes, int32_t value)
{
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) cardBytes[card::ErrorFlags.offset + i] = uint8_t(v >> (8 * i));
}

// Relies on TDisplay being the first output member: everything from offset 49 to the card's end is
// zeroed, flags and message included, and the inputs before it stay as they are.
void clearOutputs(unsigned char* cardBytes)
{
    std::memset(cardBytes + card::TDisplay.offset, 0, size_t(CardSize - card::TDisplay.offset));
}

// Maps an output key to its error bit. The stor_ keys have no entry, so an error that touches only
// stored codes ends up as flags::Other.
struct OutputBit { const char* key; int32_t bit; };
const OutputBit OutputBits[] = {
    {"ajcc6_t", flags::AjccT}, {"ajcc6_n", flags::AjccN}, {"ajcc6_m", flags::AjccM},
    {"ajcc6_tdescriptor", flags::AjccTEval}, {"ajcc6_ndescriptor", flags::AjccNEval},
    {"ajcc6_mdescriptor", flags::AjccMEval}, {"ajcc6_stage", flags::AjccStage},
    {"t77", flags::Ss77Ext}, {"n77", flags::Ss77Nodes}, {"m77", flags::Ss77Mets}, {"ss77", flags::Ss77Stage},
    {"t2000", flags::Ss2000Ext}, {"n2000", flags::Ss2000Nodes}, {"m2000", flags::Ss2000Mets},
    {"ss2000", flags::Ss2000Stage}};

// Says which stager output goes into which member. A display and its stored code are separate
// outputs with separate keys, so each needs its own row.
struct OutputMember { const char* key; CardMember member; };
const OutputMember OutputMembers[] = {
    {"ajcc6_t", card::TDisplay}, {"ajcc6_tdescriptor", card::TDescDisplay},
    {"ajcc6_n", card::NDisplay}, {"ajcc6_ndescriptor", card::NDescDisplay},
    {"ajcc6_m", card::MDisplay}, {"ajcc6_mdescriptor", card::MDescDisplay},
    {"ajcc6_stage", card::StageGroupDisplay},
    {"t77", card::T1977Display}, {"n77", card::N1977Display}, {"m77", card::M1977Display},
    {"ss77", card::SS1977Display},
    {"t2000", card::T2000Display}, {"n2000", card::N2000Display}, {"m2000", card::M2000Display},
    {"ss2000", card::SS2000Display},
    {"stor_ajcc6_t", card::TCode}, {"stor_ajcc6_tdescriptor", card::TDescCode},
    {"stor_ajcc6_n", card::NCode}, {"stor_ajcc6_ndescriptor", card::NDescCode},
    {"stor_ajcc6_m", card::MCode}, {"stor_ajcc6_mdescriptor", card::MDescCode},
    {"stor_ajcc6_stage", card::StageGroupCode}, {"stor_ss77", card::SS1977Code},
    {"stor_ss2000", card::SS2000Code}};

// The row order matters: calculate picks the histology and the site out of its copied values by
// position.
struct InputMember { const char* key; CardMember member; };
const InputMember InputMembers[] = {
    {"hist", card::Histology}, {"site", card::PrimarySite}, {"behavior", card::Behavior},
    {"grade", card::GradeCode}, {"age_dx", card::AgeAtDiagnosis}, {"size", card::TumorSize},
    {"extension", card::Extension}, {"extension_eval", card::TumorSizeExtEval},
    {"nodes", card::LymphNodes}, {"nodes_eval", card::NodesEval}, {"nodes_pos", card::NodesPositive},
    {"nodes_exam", card::NodesExamined}, {"mets", card::MetsAtDiagnosis}, {"mets_eval", card::MetsEval},
    {"ssf1", card::SiteFactor1}, {"ssf2", card::SiteFactor2}, {"ssf3", card::SiteFactor3},
    {"ssf4", card::SiteFactor4}, {"ssf5", card::SiteFactor5}, {"ssf6", card::SiteFactor6}};
// Sizes the value array in calculate, so that values[i] belongs to InputMembers[i] when rows are
// added.
constexpr size_t InputMemberCount = sizeof InputMembers / sizeof *InputMembers;

// The card carries no year and no CS version: the version is this
// library's, and the year stays empty, which the year-validation rows
// accept for that version.
constexpr std::string_view CardVersion = "020550";
// Used first as the discriminator for choosing a schema, then as the value offered to the factors
// the card lacks.
constexpr std::string_view NotApplicable = "988";
constexpr std::string_view LviUnknown = "9";

}  // namespace

// The clearing comes first because it also covers the flags and the message. Callers that want
// other outputs in the card must write them afterwards.
void writeCardFailure(unsigned char* cardBytes, int32_t errorFlags, const std::string& message)
{
    clearOutputs(cardBytes);
    putFlags(cardBytes, errorFlags);
    putMessage(cardBytes, message);
}

// Widens "10" to "100", while "88" and "99" repeat their digit to become "888" and "999". Text of
// any other length, blank or already three characters, comes back unchanged.
std::string CardStager::convertTwoCharacterCode(std::string_view code)
{
    if (code.size() != 2) return std::string(code);
    if (code == "88") return "888";
    if (code == "99") return "999";
    return std::string(code) + "0";
}

// ssf_ is indexed by the factor's own number, 1 to 25, so slot 0 stands for no factor.
CardStager::CardStager(std::shared_ptr<const Algorithm> algorithm) : stager_(std::move(algorithm))
{
    for (int i = 1; i <= 25; ++i) ssf_[i] = stager_.algorithm().key("ssf" + std::to_string(i));
}

// Makes the same two tries in the same order as calculate. Change both together, or the schema
// reported for a site and histology may differ from the one a card is staged with.
int CardStager::schemaFor(std::string_view site, std::string_view hist)
{
    int s = stager_.selectSchema(trimBlanks(site), trimBlanks(hist), NotApplicable);
    if (s < 0) s = stager_.selectSchema(trimBlanks(site), trimBlanks(hist), ConvertedDiscriminator);
    return s;
}

// Gives the card bits for one error, never 0. An error endpoint marks only its own column, while
// the other table errors mark every endpoint column, since none of them got a result.
int32_t CardStager::flagsOf(const StagingError& e) const
{
    const Algorithm& a = stager_.algorithm();
    // An invalid input is answered before the table is looked up, because its bit does not depend
    // on any endpoint.
    if (e.kind == StagingError::InvalidInput) return flags::Other;
    const Table& t = a.table(e.table);
    int32_t bits = 0;
    for (int c : t.endpointColumns) {
        if (e.kind == StagingError::ErrorEndpoint && c != e.column) continue;
        // The path can rename a table's outputs, so the bit is looked up by the key outputKey
        // gives, not by the column's own key.
        std::string_view key = a.keyName(Stager::outputKey(e.path, t.columns[size_t(c)].key));
        for (const OutputBit& ob : OutputBits)
            if (key == ob.key) bits |= ob.bit;
    }
    return bits ? bits : flags::Other;
}

std::string CardStager::messageOf(const StagingError& e) const
{
    const Algorithm& a = stager_.algorithm();
    const Table& t = a.table(e.table);
    std::string title(t.title.empty() ? t.id : t.title);
    switch (e.kind) {
    case StagingError::InvalidInput: {
        const Schema& s = a.schemas()[size_t(stager_.schema())];
        // An input without a published name is shown by its key instead.
        const SchemaInput* in = s.input(e.input);
        std::string name(in && !in->name.empty() ? in->name : a.keyName(e.input));
        return name + ": '" + std::string(stager_.output(e.input)) + "' is not a valid code.";
    }
    case StagingError::ErrorEndpoint: {
        if (!e.message.empty()) return title + ": " + std::string(e.message);
        return title + ": the codes given allow no " + std::string(t.columns[size_t(e.column)].name) + ".";
    }
    case StagingError::NoMatch: {
        std::string codes;
        for (int c : t.inputColumns) {
            KeyId k = t.columns[size_t(c)].key;
            // The mapping runs from schema key to table key and is read backwards here, because
            // the value to show is asked for by the schema's key.
            for (const KeyMapping& m : e.path->inputMapping)
                if (m.to == k) k = m.from;
            if (!codes.empty()) codes += ", ";
            codes += std::string(t.columns[size_t(c)].name) + " '" + std::string(stager_.output(k)) + "'";
        }
        return title + ": no row for " + codes + ".";
    }
    case StagingError::TooDeep:
        return title + ": the tables refer to each other without end.";
    }
    return title;
}

// Adds at most one reason, the site's before the histology's. When both codes are valid on their
// own, the message says only that the pair fits no schema.
std::string CardStager::noSchemaMessage(const std::string& site, const std::string& hist)
{
    std::string why;
    if (!stager_.validCode(stager_.algorithm().key("site"), site)) why = " The primary site is not a valid code.";
    else if (!stager_.validCode(stager_.algorithm().key("hist"), hist)) why = " The histology is not a valid code.";
    return "No Collaborative Staging schema fits primary site '" + site + "' and histology '" + hist + "'." + why;
}

int CardStager::calculate(unsigned char* cardBytes)
{
    std::array<std::string, InputMemberCount> values;
    for (size_t i = 0; i < InputMemberCount; ++i) values[i] = memberText(cardBytes, InputMembers[i].member);
    // Version-1 two-character codes (after the inputs are read: the
    // members they come from are overwritten below).
    for (size_t i = 0; i < InputMemberCount; ++i) {
        std::string_view key = InputMembers[i].key;
        if (key == "extension" || key == "nodes") values[i] = convertTwoCharacterCode(values[i]);
    }
    clearOutputs(cardBytes);

    const Algorithm& a = stager_.algorithm();
    stager_.clearInputs();
    for (size_t i = 0; i < InputMemberCount; ++i) stager_.setInput(a.key(InputMembers[i].key), values[i]);
    stager_.setInput(a.key("year_dx"), std::string_view());
    stager_.setInput(a.key("cs_input_version_original"), CardVersion);
    stager_.setInput(a.key("lvi"), LviUnknown);

    // Positions 1 and 0 are the "site" and "hist" rows of InputMembers.
    const std::string& site = values[1];
    const std::string& hist = values[0];
    int schema = stager_.selectSchema(site, hist, NotApplicable);
    std::string_view discriminator = NotApplicable;
    if (schema < 0) {
        schema = stager_.selectSchema(site, hist, ConvertedDiscriminator);
        discriminator = ConvertedDiscriminator;
    }
    // The failure is written first because it zeroes the outputs. The blanks then go only into
    // display and code members, which leaves the flags and message intact.
    if (schema < 0) {
        writeCardFailure(cardBytes, flags::NoSchema, noSchemaMessage(site, hist));
        // Every output blank, as the published cases have a case without schema.
        for (const OutputMember& om : OutputMembers) putMember(cardBytes, om.member, a.blankForm(a.key(om.key)).blank);
        return -1;
    }
    // Set only now because the discriminator is whichever of the two codes found the schema.
    stager_.setInput(ssf_[25], discriminator);
    // Factors 7 to 24 are not on the card: 988 (not applicable) where the
    // schema's table takes it, else the factor's own default.
    for (int i = 7; i <= 24; ++i)
        if (stager_.accepts(schema, ssf_[i], NotApplicable)) stager_.setInput(ssf_[i], NotApplicable);

    StageResult r = stager_.stage();
    if (r != StageResult::Staged) {
        writeCardFailure(cardBytes, flags::NoSchema, "The case could not be staged.");
        return -1;
    }
    // Outputs are written even when the stager recorded errors, so a card can carry both results
    // and flags.
    for (const OutputMember& om : OutputMembers) putMember(cardBytes, om.member, stager_.output(om.key));

    int32_t bits = 0;
    std::vector<std::string> lines;
    for (const StagingError& e : stager_.errors()) {
        int32_t b = flagsOf(e);
        // The bit is kept even for an error whose text is dropped just below, so flags::Other can
        // be set while the message is empty.
        bits |= b;
        // Results the card does not carry (AJCC 7th edition) are not reported.
        if (b == flags::Other && e.kind != StagingError::InvalidInput) continue;
        std::string line = messageOf(e);
        // Several errors can produce the same text, and each line is reported once, in order of
        // first appearance.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
    }
    std::string message;
    for (const std::string& l : lines) message += (message.empty() ? "" : "\n") + l;
    putFlags(cardBytes, bits);
    putMessage(cardBytes, message);
    // Zero means the case was staged, not that it had no errors; those show in the flags and
    // message.
    return 0;
}

}  // namespace csstaging
