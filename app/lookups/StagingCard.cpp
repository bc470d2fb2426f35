/*
 * Packs text into fixed byte positions of the staging record and reads results back, keeping the
 * record's size unchanged.
 */
#include "StagingCard.h"

#include "Windows1252.h"

StagingCard::StagingCard() : m_bytes(CStageDatacard::Size, '\0') {}

void StagingCard::setInput(CardMember member, const QString &value)
{
    // Converted before the cut because member lengths count bytes.
    QByteArray text = ToWindows1252(value).left(member.length);
    text.append(QByteArray(member.length - text.size(), ' '));
    // Exactly member.length bytes replace as many, so later offsets stay put.
    m_bytes.replace(member.offset, member.length, text);
}

QString StagingCard::output(CardMember member) const
{
    const QByteArray field = m_bytes.mid(member.offset, member.length);
    const int end = field.indexOf('\0');
    return FromWindows1252(end < 0 ? field : field.left(end));
}

int32_t StagingCard::errorFlags() const
{
    uint32_t v = 0;
    // Starts at the highest byte: 01 02 00 00 gives 513.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(m_bytes.at(CStageDatacard::ErrorFlagsOffset + i));
    return static_cast<int32_t>(v);
}

void StagingCard::setErrorFlags(int32_t flags)
{
    auto v = static_cast<uint32_t>(flags);
    for (int i = 0; i < 4; ++i, v >>= 8)
        m_bytes[CStageDatacard::ErrorFlagsOffset + i] = char(v & 0xFF);
}
