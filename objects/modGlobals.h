#pragma once
// The library-wide settings and the shared value routines of the
// data-object library. The settings exist once per thread that uses the
// library and are shared by every object of the library on that thread.

#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}

namespace hl {

// hlLocale
enum Locale : int { iUSEnglish = 0, iSpanishGeneral = 1 };

struct LibrarySettings {
    QString ApplicationName;     // chooses the control-table selection column
    QString User;                // holder id written by the locks
    qint16 Locale = iUSEnglish;  // 1: Spanish display names, day-month-year dates
    bool PreserveRecordsets = false;
    QString DataAccessType;
    // One comma-separated column list per abstract table (Abstracts,
    // Abstracts_2, Abstracts_3), each beginning with "AbsRefID"; rebuilt by
    // every layout load and read when new abstract rows are inserted.
    QStringList AbsTableColumnLists;
};

LibrarySettings &settings();

// Fills a trimmed value to `width` by the justification code: "Z" zeros on
// the right, "Y" zeros on the left, "R" blanks on the left; any other code
// leaves it as it is. A longer value is never cut.
QString PadField(const QString &value, const QString &justification, int width);

// Replaces every character below 32 or from 127 on by a blank.
QString StripNonPrintable(const QString &text);

// Converts a date between the display form (MM/DD/YYYY, DD/MM/YYYY when the
// library's Locale is 1), the stored form YYYYMMDD and MMDDYYYY by a mode
// letter: "M" display to stored (checked; "H" for a date in the future),
// "D" stored to display, "N" stored to MMDDYYYY, "F" display to MMDDYYYY by
// position. `date` is trimmed in place. Never raises: a date that does not
// convert gives the empty text.
QString ConvertNAACCRDate(QString &date, const QString &mode);
QString ConvertNAACCRDate(const QString &date, const QString &mode);
// What ConvertNAACCRDate(digits, "N") gives for eight plain digits (eight
// characters, always), written into out[0..7] without a text of its own.
void StoredDigitsToRecordDate(QStringView digits, QChar *out);

// A display date in the stored form for writing into the date column of
// field `fieldName`: ConvertNAACCRDate's mode "M", except that a date in a
// year after the current one, which that mode marks "H", is refused with
// an error naming the field instead of being stored as the marker.
QString DateForStoring(const QString &display, const QString &fieldName);

// The MMDDYYYY digits of a date in a NAACCR record in the display form of
// the library's Locale (MM/DD/YYYY, DD/MM/YYYY when it is 1), ready for
// ConvertNAACCRDate's mode "M": digits that are all 0 give "00/00/0000";
// a text that is not a number gives the empty text.
QString RecordDateForDisplay(const QString &digits);

// The MMDDYYYY digits of a date in a NAACCR record in the stored form for
// the date column of field `fieldName`: always what
// DateForStoring(RecordDateForDisplay(digits), fieldName) gives, without
// making and reading the display form for a plain valid date.
QString RecordDateForStoring(const QString &digits, const QString &fieldName);

// True when a column name of the record set contains `part` (any case).
bool RecordsetHasField(const db::Recordset &rs, const QString &part);

// A short busy wait between retries.
void Pause(qint32 count);

} // namespace hl
