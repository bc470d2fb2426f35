/*
 * Tells the line-end form of a fixed-length record file from one probe byte, checks the file's
 * size against it, then reads records in that form and cuts fields out of them. The reader does
 * not test the form again, so it has to be given the one the check found.
 */
#include "ReferenceFile.h"

#include "TextRoutines.h"

ReferenceFileCheck CheckReferenceFile(const QString &path, int recordLength)
{
    ReferenceFileCheck check;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return check;
    const qint64 size = file.size();
    char probe = 0;
    // The probe is the first byte after record one. With length 80, a CR there and 164 bytes give
    // two records of 82.
    check.crlf = size > recordLength && file.seek(recordLength) && file.getChar(&probe) && probe == '\r';
    check.form = check.crlf ? 2 : 1;
    const int stored = check.crlf ? recordLength + 2 : recordLength;
    // An empty file passes this test and counts as good with 0 records.
    if (size % stored != 0) {
        check.result = ReferenceFileCheck::WrongLength;
        return check;
    }
    check.records = size / stored;
    check.result = ReferenceFileCheck::Good;
    return check;
}

ReferenceRecords::ReferenceRecords(const QString &path, int recordLength, int form)
    : m_file(path), m_length(recordLength), m_form(form)
{
}

bool ReferenceRecords::open()
{
    return m_file.open(QIODevice::ReadOnly);
}

bool ReferenceRecords::next(QByteArray &record)
{
    const int stored = m_form == 2 ? m_length + 2 : m_length;
    record = m_file.read(stored);
    // A partial record at the end is refused like the end of the file.
    if (record.size() != stored)
        return false;
    if (m_form == 1)
        record.append("  ");
    return true;
}

QString RecordField(const QByteArray &record, int start, int length)
{
    if (start < 1 || start > record.size() || length <= 0)
        return QString();
    return TrimBlanks(QString::fromLatin1(record.mid(start - 1, length)));
}
