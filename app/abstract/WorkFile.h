#pragma once
// The crash-recovery work file TVWORK.BAK in the data folder: a snapshot of
// the open abstract's unsaved state, rewritten after every accepted value,
// deleted by a save or a discard, and offered back at the next start when
// the program ended without either. The file is readable by its owner only.
//
// Its lines, each ending in CR LF: the case caption; ">:" index ":" name
// "=" value for every layout field; ">^" slot ":" text for every text-item
// slot; ">P" project ":" -1 or 0 for projects 1 to 20.

#include <QList>
#include <QString>
#include <array>

namespace hl {
class NAACCRLayout;
}

QString WorkFilePath();

// Writes the snapshot of the open abstract (only while UseWorkFile is set).
// A line break inside a value is written as a blank, so every value stays
// on its own line. Failures to write reach the caller as exceptions.
void WriteWorkFile();
void DeleteWorkFile();

// What a work file holds, every line checked against the layout: a field
// line is taken only when its index lies in the layout and names the field
// there; text and project lines only for numbers 1 to 20 (a project flag
// only as -1 or 0). Every other line is counted as skipped.
struct WorkFileContents {
    QString caption;
    QList<QPair<int, QString>> fields; // layout index, value
    QList<QPair<int, QString>> textItems; // slot, text
    QList<QPair<int, int>> projects; // project, flag
    int skippedLines = 0;
};
// False when the file cannot be read (or is empty): nothing was read.
bool ReadWorkFile(const QString &path, const hl::NAACCRLayout &layout, WorkFileContents &contents);

// The abstract a caption names, read in either language: kind 1 stored,
// 2 new, 3 copy (0 when the caption is none of these) and the id after it.
struct CaptionIdentity {
    int kind = 0;
    qint32 id = 0;
};
CaptionIdentity IdentifyCaseCaption(const QString &caption);

// Offers the recovery (Yes/No) when the file exists and, on Yes, brings the
// abstract back on the entry screen, marked modified. The file stays.
void RecoverWorkFile();
