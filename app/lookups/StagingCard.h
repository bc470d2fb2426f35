#pragma once
// CStageDatacard: the 2204-byte record the staging library reads and writes
// in place. Single-byte Windows-1252 text members without terminators or
// gaps and one signed 32-bit integer (least significant byte first). The
// card starts as 2204 zero bytes, so a member the library leaves alone reads
// as empty.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct CardMember {
    int offset;
    int length;
};

namespace CStageDatacard {
// Inputs
constexpr CardMember Histology{0, 4}, PrimarySite{4, 5}, Behavior{9, 1}, GradeCode{10, 1},
    AgeAtDiagnosis{11, 3}, TumorSize{14, 3}, Extension{17, 3}, TumorSizeExtEval{20, 1}, LymphNodes{21, 2},
    NodesEval{23, 1}, NodesPositive{24, 2}, NodesExamined{26, 2}, MetsAtDiagnosis{28, 2}, MetsEval{30, 1},
    SiteFactor1{31, 3}, SiteFactor2{34, 3}, SiteFactor3{37, 3}, SiteFactor4{40, 3}, SiteFactor5{43, 3},
    SiteFactor6{46, 3};
// Outputs
constexpr CardMember TDisplay{49, 12}, TDescDisplay{61, 4}, NDisplay{65, 12}, NDescDisplay{77, 4},
    MDisplay{81, 12}, MDescDisplay{93, 4}, StageGroupDisplay{97, 12}, SS1977Display{133, 8},
    SS2000Display{165, 8}, TCode{173, 3}, TDescCode{176, 3}, NCode{179, 3}, NDescCode{182, 3}, MCode{185, 3},
    MDescCode{188, 3}, StageGroupCode{191, 3}, SS1977Code{194, 3}, SS2000Code{197, 3};
constexpr int ErrorFlagsOffset = 200;
constexpr CardMember MessageText{204, 2000};
constexpr int Size = 2204;
} // namespace CStageDatacard

class StagingCard
{
public:
    StagingCard();
    // The value left-aligned, cut to the member's length or filled with blanks.
    void setInput(CardMember member, const QString &value);
    // The member's text before its first 0 byte, not trimmed.
    QString output(CardMember member) const;
    int32_t errorFlags() const;
    void setErrorFlags(int32_t flags);
    QByteArray &bytes() { return m_bytes; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
