/*
 * Moves the items of a fixed-width record from one column layout to another, matching them by item
 * number. Layouts have to be added first: the target is found by version number, the source by the
 * code in the record. The output is built in a separate buffer and assigned at the end, so a
 * refusal leaves the caller's record untouched.
 */
#include "NaaccrConverter.h"

#include <QHash>

#include <cstring>

namespace nconv {

void Converter::addLayout(const RecordLayout &layout)
{
    // Replacing in place keeps each code unique, so byCode has at most one answer.
    for (RecordLayout &known : m_layouts) {
        if (known.code == layout.code) {
            known = layout;
            return;
        }
    }
    m_layouts.append(layout);
}

// The pointer leads into m_layouts and holds only until the next addLayout.
const RecordLayout *Converter::byCode(QChar code) const
{
    for (const RecordLayout &layout : m_layouts)
        if (layout.code == code)
            return &layout;
    return nullptr;
}

const RecordLayout *Converter::byVersion(int version) const
{
    for (const RecordLayout &layout : m_layouts)
        if (layout.version == version)
            return &layout;
    return nullptr;
}

int Converter::convert_record_to_11(QByteArray &record) const
{
    const RecordLayout *target = byVersion(TargetVersion);
    if (!target)
        return UnknownOutputVersion;
    // Padding comes before the version code is read, so column 19 exists even in an empty record,
    // where it is blank.
    QByteArray input = record.leftJustified(RecordLength, ' ', true);
    const RecordLayout *source = byCode(QChar::fromLatin1(input[VersionColumn - 1]));
    if (!source)
        return UnknownInputVersion;
    if (source->version > TargetVersion)
        return BackwardConversion;
    if (source->version < LowestVersion)
        return LowInputVersion;
    if (source->version == TargetVersion) {
        record = input; // already in the version 11 layout
        return Converted;
    }

    QHash<int, FieldPlace> from;
    // When a layout lists an item twice, its first place wins.
    for (const FieldPlace &f : source->fields)
        if (!from.contains(f.item))
            from.insert(f.item, f);
    QByteArray output(RecordLength, ' ');
    for (const FieldPlace &to : target->fields) {
        const auto it = from.constFind(to.item);
        // Columns count from 1: a field of length 5 at 6690 ends at 6694 and fits, one of length 6
        // is skipped.
        if (it == from.cend() || to.start < 1 || to.start + to.length - 1 > RecordLength)
            continue;
        QByteArray value = input.mid(it->start - 1, it->length);
        // " 42" going from width 3 to 5 becomes "42" and three blanks; "12345" going to width 3 is
        // cut to "123". Equal widths keep their blanks as they are.
        if (it->length != to.length) // another width: the value keeps its left edge
            value = value.trimmed().leftJustified(to.length, ' ', true);
        output.replace(to.start - 1, to.length, value);
    }
    // Set after the loop, so that a moved item covering these columns cannot leave the old version
    // code behind.
    output[0] = input[0]; // the record type
    output[VersionColumn - 1] = target->code.toLatin1();
    record = output;
    return Converted;
}

QString refusalText(int result)
{
    switch (result) {
    case BackwardConversion: return "Can not do requested backward conversion.";
    case UnknownOutputVersion: return "Can not convert to unknown output version.";
    case UnknownInputVersion: return "Can not convert from unknown input version.";
    case LowInputVersion: return "Can not convert from low input version.";
    default: return QString();
    }
}

DllInfo hlGet_nconv_dll_info()
{
    DllInfo info;
    // Zeroing first and copying one byte less than the size keeps both texts terminated.
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.version, "1.0", sizeof info.version - 1);
    std::strncpy(info.description, "NAACCR record conversion by item number", sizeof info.description - 1);
    return info;
}

} // namespace nconv
