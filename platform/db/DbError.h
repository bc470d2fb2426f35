#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer, with a number, the operation that failed
// (source) and a description that names the table, column or file involved.
class DbError : public std::runtime_error
{
public:
    // Numbers in the classic ranges, so callers can tell the common cases apart.
    enum : int {
        ItemNotFound = 3265,   // no column or index of that name
        NoCurrentRecord = 3021,// before the first or after the last row, or deleted
        ObjectClosed = 3704,   // the record set or connection is closed
        ObjectOpen = 3705,     // the record set is already open
        NotUpdatable = 3251,   // the record set cannot be written
        InUse = 3045,          // the file is held (locked) by another program
        ProviderError = -2147467259 // a failure reported by the database itself
    };

    DbError(int number, const QString &source, const QString &description)
        : std::runtime_error((description + " (" + source + ")").toStdString()),
          m_number(number), m_source(source), m_description(description) {}

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

} // namespace db
