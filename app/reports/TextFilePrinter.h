#pragma once
// The text printer: sends the print text file to the printer line by line.
// Each abstract in the file begins with four header lines (the first three
// printed bold and underlined, all centred) and ends with its end line,
// after which a new page starts; a body line "label: value" prints the
// label at column 5 and the value at column 40, a line beginning with three
// blanks continues the value at column 40. After 60 lines a page ends with
// "Page n" and the next repeats the abstract's first three header lines.

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

class QPrinter;

// One printed line of the plan.
struct TextPrintLine {
    QString text;
    int column = 0;        // 0: centred; else the character column (1-based)
    QString valueText;     // a second text at valueColumn on the same line
    int valueColumn = 0;
    int pointSize = 12;
    bool bold = false;
    bool underline = false;
};

struct TextPrintPage {
    QList<TextPrintLine> lines;
};

// The pages the text printer prints from the file's lines.
QList<TextPrintPage> PlanTextPrint(const QStringList &lines);

// Prints PrintTextFilePath on the printer; reports progress (0 to 100)
// through `progress`. An empty or missing file gives text 1359, a printer
// that refuses the job text 1363. True when printed.
bool PrintTextFileToPrinter(QPrinter &printer, const std::function<void(int)> &progress = {});
