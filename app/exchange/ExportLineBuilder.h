#pragma once
// The NAACCR line of an export written straight from the abstract's stored
// text. BuildExportRecord reads every field as a value, converts it and
// places it; for a registry's whole file that is most of the export's time.
// While the selection walks in blocks its rows are at hand as read, packed,
// and a plain field (a text padded by its justification) is copied from its
// row into the line without a value of its own; a date is converted once for
// each stored date text and kept. Every other case (a text item, the mark's
// date, a value that is not plain ASCII text, a row not at hand so) takes
// the general way for that field. The bytes are the general way's.

#include "ExportRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

namespace hl {
class Abstract;
class NAACCRLayout;
struct ControlArrays;
}

class ExportLineBuilder
{
public:
    // For CurrentLayout as it stands now and the mark of one export.
    explicit ExportLineBuilder(const ExportMarkDate &mark = {});
    ~ExportLineBuilder();

    // What ExportFileLine(CompleteNAACCRRecord(BuildExportRecord(selection,
    // mark, progress), selection).chopped(2)) gives for the current
    // abstract, with the same progress reports.
    QByteArray line(hl::Abstract &selection, const LineProgress &progress = {});

private:
    struct Field {
        int index = 0;
        int start = 0, length = 0; // where it goes; length 0: not placed
        QChar justification;       // one letter, else none
        int width = 0;
        int table = 0;             // the abstract table that holds it
        int progress = 0;          // the percent reported at it, 0 none
        bool date = false;
        bool mark = false;         // the export date, filled in by a marking export
        bool generalWay = false;   // always the general way
    };
    // A date's text in the line, and whether the value read was blank (a
    // marking export then puts its own date in the export date's place).
    struct DateText {
        QString text;
        bool blank = false;
    };
    // Writes field f the general way; returns what it read and placed.
    DateText placeTheGeneralWay(hl::Abstract &selection, const Field &f, QChar *text);
    void place(QChar *text, const Field &f, const QString &value) const;

    ExportMarkDate m_mark;
    std::shared_ptr<hl::NAACCRLayout> m_layout; // held: the plan is for this one
    std::shared_ptr<const hl::ControlArrays> m_arrays;
    QVector<Field> m_fields;
    int m_typeField = 0;
    QString m_blank;
    // The line's text of each stored date text met, as the general way made it.
    QHash<QByteArray, DateText> m_dates;
    QString m_markText; // the mark's date in the line
    QVector<QString> m_projectNames; // by project
};
