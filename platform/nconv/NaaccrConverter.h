#pragma once
// The NAACCR record converter: turns a fixed-width NAACCR record of an
// older layout into the version 11 layout. It knows the layouts it is given
// (from the control database's layout control tables): each item is moved
// from its column in the record's layout to its column in the version 11
// layout; items the two share keep their values, items new in version 11
// stay blank, items version 11 no longer has are dropped. The record's
// version is the code in column 19.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVector>

namespace nconv {

constexpr int RecordLength = 6694;   // a record of type "A"
constexpr int VersionColumn = 19;    // the record version code
constexpr int TargetVersion = 11;
constexpr int LowestVersion = 10;    // the oldest layout converted

// Result codes of convert_record_to_11: 0 converted; the others refuse.
enum Result : int {
    Converted = 0,
    BackwardConversion = -1,   // the record is newer than version 11
    UnknownOutputVersion = -2, // no version 11 layout is known
    UnknownInputVersion = -3,  // the record's version code names no known layout
    LowInputVersion = -4,      // the record's layout is older than the oldest converted
};

struct FieldPlace {
    int item = 0;   // NAACCR item number
    int start = 0;  // first column, 1-based
    int length = 0;
};

struct RecordLayout {
    int version = 0;   // 10, 11, ...
    QChar code;        // the column-19 code of the version ("A" for 10)
    QVector<FieldPlace> fields;
};

// The information record of the library: its version and what it is.
struct DllInfo {
    char version[16];
    char description[64];
};

class Converter
{
public:
    // Makes a layout known; a later layout of the same code replaces it.
    void addLayout(const RecordLayout &layout);
    // Converts `record` (filled with blanks or cut to RecordLength first) in
    // place; returns a Result. A refused record is left as it was.
    int convert_record_to_11(QByteArray &record) const;

private:
    const RecordLayout *byCode(QChar code) const;
    const RecordLayout *byVersion(int version) const;
    QVector<RecordLayout> m_layouts;
};

// The text that names a refusal, as the program's message shows it.
QString refusalText(int result);

// The library's information record (version "1.0").
DllInfo hlGet_nconv_dll_info();

} // namespace nconv
