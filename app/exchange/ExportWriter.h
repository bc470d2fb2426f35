#pragma once
// ExportDBRecs: one export of the current selection. Asks for the file,
// writes one line per abstract (NAACCR records, or a header and delimited
// value lines), then marks the abstracts as exported when asked and adds
// the EXPORTLOG row.
//
// Nothing is left half done: the lines go to a file beside the target that
// takes the target's place (an existing file included) only once it is
// complete and closed, and the marks and the log row are written in one
// transaction that is committed only once the file is in place. A failure
// anywhere leaves no new file, no mark and no log row, and says which file
// and which abstract.
//
// The selection is the one the export window's last Select made: its
// condition (SqlText, empty for every abstract) is read as a list of ids
// first, in id order, then the abstracts a block at a time, so memory stays
// the same for any number of abstracts.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The save dialog of the export file (it asks before an existing file is
// replaced); tests install an answer.
class ExportFileDialog
{
public:
    virtual ~ExportFileDialog() = default;
    // The chosen path, or empty when the dialog was cancelled.
    virtual QString chooseSaveFile(QWidget *parent, const QString &folder, const QString &title,
                                   const QString &filter, const QString &selectedFilter) = 0;
};
// nullptr puts the file dialog back; the caller keeps ownership.
void installExportFileDialog(ExportFileDialog *dialog);
ExportFileDialog &exportFileDialog();

// Where the lines go while the export runs.
class ExportFileSink
{
public:
    virtual ~ExportFileSink() = default;
    // Starts a new file beside `target`; the target is not touched yet.
    virtual bool open(const QString &target) = 0;
    virtual bool write(const QByteArray &line) = 0;
    // Closes the new file and puts it in the target's place.
    virtual bool commit() = 0;
    // Drops the new file; the target stays as it was.
    virtual void discard() = 0;
    // Whether the last failure was a full disk.
    virtual bool diskFull() const = 0;
    virtual QString errorString() const = 0;
};
using ExportSinkFactory = std::function<std::unique_ptr<ExportFileSink>()>;
// An empty factory puts the real file back.
void installExportSinkFactory(ExportSinkFactory factory);

// The status panels of the export window, told how the export goes.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void started(const QString &path) { Q_UNUSED(path) }
    // Abstract i of n is being written.
    virtual void abstractStarted(int i, int n) { Q_UNUSED(i) Q_UNUSED(n) }
    // How far the current line is built, in percent.
    virtual void lineProgress(int percent) { Q_UNUSED(percent) }
    // How far the export is, in percent.
    virtual void overallProgress(int percent) { Q_UNUSED(percent) }
    virtual void finished(const QString &path, int n) { Q_UNUSED(path) Q_UNUSED(n) }
};

// Writes the export: `delimited` for the export type ExportTypeID, else
// NAACCR records; `mark` 1 marks the abstracts. It reads SqlText,
// SearchSql, ExportOrder (set to the default order when empty),
// SelectionTypes, ExportStamp, CurrentUserID and AppPath. True when the
// file is in place and the log row added; false when the dialog was
// cancelled or the export failed (after saying why).
bool ExportDBRecs(bool delimited, int mark, ExportProgress *progress = nullptr, QWidget *parent = nullptr);

// The order of the report and of the stored query when none was chosen.
constexpr const char DefaultExportOrder[] = "RepHosp, AccNumHosp, SeqNumHosp";
