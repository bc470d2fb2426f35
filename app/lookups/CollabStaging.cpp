/*
 * Computes collaborative staging for the open abstract and explains the outcome. Field values go
 * from the layout onto a staging card, the staging library fills in the card's outputs, and the
 * result window receives the codes, display texts and messages. CSCalculationPref decides which
 * staging systems are shown and which error bits are put into words. Entry and save each have
 * their own way in, and both reload the abstract into the validation engine afterwards, since the
 * computation may have changed its fields.
 */
#include "CollabStaging.h"

#include "StagingCard.h"
#include "Windows1252.h"
#include "frmCollabResult.h"

#include "DateForms.h"
#include "LayoutLookups.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "StagingCalls.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "VisualRoutines.h"

#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace {

// Bits of CSCalculationPref, which may be combined: 5 is AJCC with Summary Stage 1977, and 7 turns
// on all of them.
constexpr int AjccBit = 4, SS1977Bit = 1, SS2000Bit = 2;
const QString CrLf = QStringLiteral("\r\n");

// Ties a card member to the layout field that feeds it. When the field name is null, itemNo is
// used instead; otherwise itemNo is not read.
struct Input {
    const char *field; // layout name, or nullptr for an item found by number
    int itemNo;
    CardMember member;
};

// The twenty inputs in card order.
const std::array<Input, 20> &inputs()
{
    using namespace CStageDatacard;
    static const std::array<Input, 20> list = {{
        {"HistTypeICDO3", 0, Histology},     {"PSite", 0, PrimarySite},
        {"BehaviorICDO3", 0, Behavior},      {"Grade", 0, GradeCode},
        {"AgeDx", 0, AgeAtDiagnosis},        {"CSTumorSize", 0, TumorSize},
        {"CSExt", 0, Extension},             {"CSSizeExtEval", 0, TumorSizeExtEval},
        {"CSLymphNodes", 0, LymphNodes},     {"CSNodesEval", 0, NodesEval},
        {nullptr, 820, NodesPositive},       {nullptr, 830, NodesExamined},
        {"CSMetsDx", 0, MetsAtDiagnosis},    {"CSMetsEval", 0, MetsEval},
        {"CSSSF1", 0, SiteFactor1},          {"CSSSF2", 0, SiteFactor2},
        {"CSSSF3", 0, SiteFactor3},          {"CSSSF4", 0, SiteFactor4},
        {"CSSSF5", 0, SiteFactor5},          {"CSSSF6", 0, SiteFactor6},
    }};
    return list;
}

// An index below 1 means that the layout lacks the field; missingField relies on this.
int indexOf(const Input &input)
{
    return input.field ? FieldIndexByName(QLatin1String(input.field)) : FieldIndexByItemNo(QString::number(input.itemNo));
}

// The first field the computation needs that the layout lacks, "" when none.
QString missingField()
{
    if (FieldIndexByName(QStringLiteral("DxDate")) < 1)
        return QStringLiteral("DxDate");
    for (const Input &input : inputs())
        if (indexOf(input) < 1)
            return input.field ? QLatin1String(input.field) : TextByNumber(2231).arg(input.itemNo);
    // The inputs are all present at this point, so what remains is to check the fields that take
    // the derived values.
    return MissingDerivedField();
}

// Expects bare line feeds: text that already has CR LF would end up with a doubled carriage
// return.
QString withCrLf(QString text) { return text.replace(QLatin1Char('\n'), CrLf); }

void report(const QString &text)
{
    SetDefaultPointer();
    MsgBox(text, MsgStyle::Exclamation, ProgramTitle());
}

} // namespace

// Gate for the computation: the diagnosis year must be 2004 or later and not 9999. The years are
// compared as text, which works for four digits; "2003" and an empty date are refused, "2004"
// passes.
bool DiagnosisYearAllowsStaging()
{
    if (!CurrentLayout)
        return false;
    const int index = FieldIndexByName(QStringLiteral("DxDate"));
    if (index < 1)
        return false;
    // Converted once: a two-digit year asks for the full year only once.
    const QString year = ConvertDate(CurrentLayout->fieldvalue(index), QStringLiteral("M")).left(4);
    return !(year < QLatin1String("2004") || year == QLatin1String("9999"));
}

// The returned string is empty on every path; the outcome reaches the user through the result
// window or a message. A diagnosis year outside the range ends the call silently, so a caller that
// wants to tell the user has to test the year itself.
QString ComputeCollaborativeStage()
{
    if (!DiagnosisYearAllowsStaging())
        return QString();
    const QString missing = missingField();
    if (!missing.isEmpty()) {
        report(TextByNumber(2230).arg(missing));
        return QString();
    }

    StagingCard card;
    // missingField has already shown that every index here is at least 1.
    for (const Input &input : inputs())
        card.setInput(input.member, CurrentLayout->fieldvalue(indexOf(input)));
    // Filled with zeros so that CutAtNull finds the end of a version shorter than the buffer.
    QByteArray version(15, '\0');
    try {
        staging::Calls &calls = staging::StagingCalls();
        calls.calculate(card.bytes());
        // Read before anything is written, so an error's immediate write
        // already stores the version.
        calls.get_version(version);
    } catch (const std::exception &e) {
        // The result window and the fields have not been touched yet, so a failed call leaves the
        // earlier derived values as they were.
        report(TextByNumber(2232) + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return QString();
    }

    frmCollabResult &window = CollabResult();
    window.Form_Load();
    const int pref = CSCalculationPref;
    QString message = withCrLf(card.output(CStageDatacard::MessageText));
    // Below 7 at least one staging system is turned off, yet the card's messages may still concern
    // it.
    if (!message.isEmpty() && pref < 7)
        message += CrLf + QStringLiteral("(Some of the above error messages may not apply to you since your "
                                         "collaborative staging calculation option is not set to calculate all of "
                                         "the output fields.)");
    window.lblVersion->setText(FromWindows1252(CutAtNull(version)));

    // Codes first: the immediate write of an error reads them (and empties
    // the fields whatever they hold).
    const bool ajcc = pref & AjccBit;
    // A system that is turned off gives an empty string, whatever the card holds for it.
    auto code = [&](bool on, CardMember member) { return on ? card.output(member) : QString(); };
    using namespace CStageDatacard;
    window.m_t = code(ajcc, TCode);
    window.m_tdesc = code(ajcc, TDescCode);
    window.m_n = code(ajcc, NCode);
    window.m_ndesc = code(ajcc, NDescCode);
    window.m_m = code(ajcc, MCode);
    window.m_mdesc = code(ajcc, MDescCode);
    window.m_stage = code(ajcc, StageGroupCode);
    window.m_ss77 = code(pref & SS1977Bit, SS1977Code);
    window.m_ss2000 = code(pref & SS2000Bit, SS2000Code);

    const int32_t flags = card.errorFlags();
    // The mark always describes this calculation: flags the preference does
    // not interpret leave no error either.
    window.m_blnError = false;
    // Bit 0 has no text of its own, so a value of 1 is not treated as an error.
    if (flags > 1) {
        const QString interpretation = CsReturnCodeText(flags);
        // Empty when the failing system is turned off: flags 0x0100 with preference 4 concern
        // Summary Stage 1977 alone, so no error is marked and nothing is written at this point.
        if (!interpretation.isEmpty()) {
            window.m_blnError = true;
            window.WriteDerivedValuesToFields();
            message += QStringLiteral("----- Return Code Interpretation -------") + CrLf + interpretation;
        }
    }
    // Set after the interpretation has been appended, so that the window shows both parts.
    window.setMessage(message);

    window.txtAjcctnm->setText(ajcc ? card.output(TDescDisplay) + card.output(TDisplay) + QStringLiteral("    ")
                                          + card.output(NDescDisplay) + card.output(NDisplay) + QStringLiteral("    ")
                                          + card.output(MDescDisplay) + card.output(MDisplay) + QStringLiteral("    ")
                                          + QStringLiteral("Stage ") + card.output(StageGroupDisplay)
                                    : QString());
    window.txtSS2000->setText(code(pref & SS2000Bit, SS2000Display));
    window.txtSS77->setText(code(pref & SS1977Bit, SS1977Display));

    SetDefaultPointer();
    // Blocks until the window is closed, so the caller's reload of the validation engine sees
    // whatever was written while it was open.
    window.exec();
    return QString();
}

// Puts the error bits into words, general line first and details after. Bits 0x00FE belong to
// AJCC, 0x0F00 to Summary Stage 1977 and 0xF000 to Summary Stage 2000, and each group is reported
// only if its preference bit is on. Flags 0x0202 with preference 4 give the general AJCC line, the
// T, N or M line and "T lookup failed."; 0x0200 stays unmentioned.
QString CsReturnCodeText(int32_t flags)
{
    if (!(flags & 0xFFFE))
        return QString();
    const int pref = CSCalculationPref;
    QString lines;
    auto has = [flags](int32_t mask) { return (flags & mask) != 0; };
    auto line = [&lines](const char *text) { lines += QLatin1String(text) + CrLf; };
    if ((pref & AjccBit) && has(0xFE)) {
        // 0x8E joins the T, N and M bits (0x0E) with the stage group bit (0x80). The Eval bits
        // (0x70) are tested separately below, so both blocks can appear together.
        if (has(0x8E)) {
            line("The TNM or Stage Group calculation failed.");
            if (has(0x0E)) {
                line("The lookup of T, N, or M for AJCC failed.");
                if (has(0x02))
                    line("T lookup failed.");
                if (has(0x04))
                    line("N lookup failed.");
                if (has(0x08))
                    line("M lookup failed.");
            }
            if (has(0x80))
                line("AJCC Stage Group lookup failed.");
        }
        if (has(0x70)) {
            line("An Eval lookup failed.");
            if (has(0x10))
                line("T eval lookup failed.");
            if (has(0x20))
                line("N eval lookup failed.");
            if (has(0x40))
                line("M eval lookup failed.");
        }
    }
    if (has(0x0F00) && (pref & SS1977Bit)) {
        line("Something in the SEER Summary Stage 77 calculation failed.");
        // 0x0800, the stage lookup itself, lies outside this mask and gets its own line below.
        if (has(0x0700)) {
            line("One or more lookups of TNM for SEER 77 failed.");
            if (has(0x0100))
                line("Extension lookup for SEER 77 failed.");
            if (has(0x0200))
                line("Lymph nodes lookup for SEER 77 failed.");
            if (has(0x0400))
                line("Mets at DX lookup for SEER 77 failed.");
        }
        if (has(0x0800))
            line("SEER Summary Stage 77 lookup failed.");
    }
    if (has(0xF000) && (pref & SS2000Bit)) {
        line("Something in the SEER Summary Stage 2000 calculation failed.");
        if (has(0x7000)) {
            line("One or more lookups of TNM for SEER 2000 failed.");
            if (has(0x1000))
                line("Extension lookup for SEER 2000 failed.");
            if (has(0x2000))
                line("Lymph nodes lookup for SEER 2000 failed.");
            if (has(0x4000))
                line("Mets at DX lookup for SEER 2000 failed.");
        }
        if (has(0x8000))
            line("SEER Summary Stage 2000 lookup failed.");
    }
    return lines;
}

bool IsSurgeryCodeItem(int itemNo) { return itemNo == 670 || itemNo == 1290; }

bool IsCsDerivedItem(int itemNo)
{
    static const int items[] = {2940, 2950, 2960, 2970, 2980, 2990, 3000, 3010, 3020, 3030, 3040, 3050};
    return std::find(std::begin(items), std::end(items), itemNo) != std::end(items);
}

bool IsCsInputItem(int itemNo)
{
    static const int items[] = {390,  400,  522,  820,  830,  2800, 2810, 2820, 2830, 2840,
                                2850, 2860, 2870, 2880, 2890, 2900, 2910, 2920, 2930};
    return std::find(std::begin(items), std::end(items), itemNo) != std::end(items);
}

// Fetches the display text for a derived code. The code parameter works both ways: after the call
// it holds whatever the library left in the copy, even when the lookup reports failure, but an
// exception leaves it unchanged.
QString CsDisplayText(int itemNo, QString &code)
{
    // The position in this list, counted from 1, is the library's table number, so the order must
    // not change: 2960 gives 2 and 2950 gives 7. An item not listed gives 0.
    static const int tables[] = {2940, 2960, 2980, 3000, 3010, 3020, 2950, 2970, 2990};
    const auto at = std::find(std::begin(tables), std::end(tables), itemNo);
    const int table = at == std::end(tables) ? 0 : int(at - std::begin(tables)) + 1;
    QByteArray copy = ToWindows1252(code);
    QByteArray buffer(25, '\0');
    int32_t result = -1;
    try {
        result = staging::StagingCalls().get_display_code(table, copy, buffer);
    } catch (const std::exception &e) {
        qWarning("No display text for item %d: %s", itemNo, e.what());
        return QString();
    }
    code = FromWindows1252(copy);
    // Only the low 16 bits of the result count: 0x10000 is taken as success, while the initial -1
    // is not.
    return qint16(result) == 0 ? FromWindows1252(CutAtNull(buffer)) : QString();
}

void ComputeStagingFromEntry()
{
    // Runs only when the current field of an open abstract is a derived staging item. Field
    // indexes start at 1, hence the range test before FieldNumber.
    if (CSCalculationPref <= 0 || !AbstractOpen || !CurrentLayout || CurFieldIndex < 1
        || CurFieldIndex > CurrentLayout->FieldsCount() || !IsCsDerivedItem(CurrentLayout->FieldNumber(CurFieldIndex)))
        return;
    // An index outside the layout reads as empty, so a layout without the site or histology field
    // leads to the message below.
    auto value = [](int index) {
        return index >= 1 && index <= CurrentLayout->FieldsCount() ? CurrentLayout->fieldvalue(index) : QString();
    };
    if (value(IdxPrimarySite).isEmpty() || value(IdxHistologyIcdO3).isEmpty()) {
        MsgBox(QStringLiteral("Cannot get the lookup since either Primary Site or Histology Type or both are missing."),
               MsgStyle::OKOnly, ProgramTitle());
        return;
    }
    ComputeCollaborativeStage();
    // Must follow the computation, or the engine would keep the derived values from before it.
    subsystems::validation().LoadAbstractIntoEngine(-1);
    // ComputeCollaborativeStage says nothing when the year is refused, so the user is told here.
    if (!DiagnosisYearAllowsStaging())
        MsgBox(QStringLiteral("Unable to compute with missing or invalid DxDate"), MsgStyle::OKOnly,
               QStringLiteral("Compute Collaborative Staging"));
}

void RecomputeStagingForSave()
{
    // With staging turned off the change mark stays set, so a later save with staging on still
    // recomputes.
    if (!CSInputChanged || CSCalculationPref <= 0)
        return;
    ComputeCollaborativeStage();
    // Cleared however the computation ended; the next save skips it until an input is marked as
    // changed again.
    CSInputChanged = false;
    subsystems::validation().LoadAbstractIntoEngine(-1);
}
