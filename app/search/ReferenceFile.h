#pragma once
// The reference files the registry query, doctor query and hospital code
// imports read: records of one fixed length L, each followed by CR LF or
// none; the file's length a multiple of L (or of L + 2). The byte at L + 1
// tells which: a CR there means CR LF after every record.

#include <QByteArray>
#include <QFile>
#include <QString>

struct ReferenceFileCheck {
    enum Result { Good, CannotOpen, WrongLength };
    Result result = CannotOpen;
    int form = 1;        // 1 records without line end, 2 followed by CR LF
    qint64 records = 0;  // the number of records
    bool crlf = false;   // the probe byte was a CR
};

// Tests the file for records of `recordLength` characters.
ReferenceFileCheck CheckReferenceFile(const QString &path, int recordLength);

// Reads the records of a tested file one by one: each as L + 2 characters
// (a record without line end is completed with two blanks).
class ReferenceRecords
{
public:
    ReferenceRecords(const QString &path, int recordLength, int form);
    bool open();
    QString errorString() const { return m_file.errorString(); }
    // The next record; false when there is none left (or it cannot be read).
    bool next(QByteArray &record);

private:
    QFile m_file;
    int m_length;
    int m_form;
};

// A field of a record by its 1-based start column and length, trimmed of
// blanks at both ends; a start past the end gives "", a length past the end
// the rest. The file's single-byte characters are read as Latin-1.
QString RecordField(const QByteArray &record, int start, int length);
