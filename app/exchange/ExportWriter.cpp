/*
 * Runs one export from the stored selection to the finished file, its marks and its log row.
 * ExportDBRecs creates an ExportRun, which reads the ids, asks for the target, writes a line per
 * abstract in blocks and then finishes. The ids fix the order and the positions for the whole run,
 * while the rows are read again block by block. File and database must succeed together: the sink
 * holds the lines back until finish has done the database work, and a failure at any step discards
 * the file.
 */
#include "ExportWriter.h"

#include "Abstract.h"
#include "Catalog.h"
#include "DateForms.h"
#include "ExportLineBuilder.h"
#include "ExportLog.h"
#include "ExportRecord.h"
#include "ExportState.h"
#include "ExtractFieldSets.h"
#include "HLDataSets.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "PatientFiles.h"
#include "ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace {

// Abstracts read from the database at a time.
constexpr int ReadBlockSize = 500;

class DialogChooser : public ExportFileDialog
{
public:
    QString chooseSaveFile(QWidget *parent, const QString &folder, const QString &title, const QString &filter,
                           const QString &selectedFilter) override
    {
        // The dialog writes the filter the user picked through this pointer, so it needs a
        // variable of its own; the choice is not used. Cancel gives an empty path.
        QString selected = selectedFilter;
        return QFileDialog::getSaveFileName(parent, title, folder, filter, &selected);
    }
};

ExportFileDialog *installedDialog = nullptr;

// The real file: written beside the target, unbuffered so that a full disk
// shows at the line that met it, renamed into place by commit.
class SavedFile : public ExportFileSink
{
public:
    bool open(const QString &target) override
    {
        m_file = std::make_unique<QSaveFile>(target);
        // A file whose access cannot be restricted counts as not opened, and the caller discards
        // it.
        return m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) && PatientFiles::restrict(*m_file);
    }
    // A partial write is a failure too, since it would leave a cut line in the file.
    bool write(const QByteArray &line) override { return m_file->write(line) == line.size(); }
    bool commit() override { return m_file->commit(); }
    // Can be called before open or twice. The error goes with the file, so errorString and
    // diskFull must be read before this call.
    void discard() override
    {
        if (m_file)
            m_file->cancelWriting();
        m_file.reset();
    }
    bool diskFull() const override { return m_file && m_file->error() == QFileDevice::ResourceError; }
    QString errorString() const override { return m_file ? m_file->errorString() : QString(); }

private:
    std::unique_ptr<QSaveFile> m_file;
};

ExportSinkFactory installedFactory;

std::unique_ptr<ExportFileSink> makeSink()
{
    if (installedFactory)
        return installedFactory();
    return std::make_unique<SavedFile>();
}

QString reasonOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

void showFailure(const QString &text)
{
    MsgBox(text, MsgStyle::Critical, TextByNumber(1381));
}

// Takes the number of selected abstracts and the position reached, in the order in which the
// message names them.
void showDiskFull(qint64 n, qint64 i)
{
    const QString lf2 = QStringLiteral("\n\n");
    MsgBox(TextByNumber(1374) + lf2 + TextByNumber(1375) + QLatin1Char(' ') + QString::number(n) + TextByNumber(1376)
               + QLatin1Char(' ') + QString::number(i) + TextByNumber(1377) + lf2 + TextByNumber(1378)
               + QLatin1Char(' ') + TextByNumber(1379) + lf2 + TextByNumber(1380),
           MsgStyle::Exclamation, TextByNumber(1381));
}

// The ids of the selection in id order.
QVector<qint32> selectionIds(const QString &condition)
{
    QString sql = QStringLiteral("SELECT AbsRefID FROM Abstracts");
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    // writeLines compares these ids with the rows of each block in step, which depends on
    // ascending order on both sides.
    sql += QStringLiteral(" ORDER BY AbsRefID");
    QSqlQuery q(RegistryConnection.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("ExportDBRecs"), q.lastError().text());
    QVector<qint32> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// A count of 3 gives "?,?,?". A count of zero gives an empty text; the callers pass at least one
// id.
QString placeholders(int count)
{
    QString marks;
    marks.reserve(count * 2);
    for (int k = 0; k < count; ++k)
        marks += k ? QStringLiteral(",?") : QStringLiteral("?");
    return marks;
}

// The abstracts of ids[from, from + count), in id order, values formatted.
std::shared_ptr<hl::Abstract> readBlock(const QVector<qint32> &ids, int from, int count)
{
    QVariantList values;
    values.reserve(count);
    for (int k = from; k < from + count; ++k)
        values << ids[k];
    auto block = DataGateway->GetAbstract(-1, -1, -1, QStringLiteral("AbsRefID IN (%1)").arg(placeholders(count)),
                                          values);
    block->setAutoFormatValues(true);
    return block;
}

QString splitTableName(int table)
{
    return table <= 1 ? QStringLiteral("Abstracts") : QStringLiteral("Abstracts_%1").arg(table);
}

// The marks of the exported abstracts: the export day where they have no
// export date, the stamp where they were never offloaded. Inside the
// caller's transaction.
void writeMarks(const QVector<qint32> &ids, const QDateTime &stamp)
{
    // The abstract columns are spread over several tables, so the first one that has DateExported
    // is looked up. DateOffLoaded is updated in the first table, Abstracts.
    QString dateTable;
    for (int t = 1; t <= AbstractTableCount && dateTable.isEmpty(); ++t)
        if (db::columnExists(RegistryConnection, splitTableName(t), QStringLiteral("DateExported")))
            dateTable = splitTableName(t);
    if (dateTable.isEmpty())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("ExportDBRecs"),
                          QStringLiteral("no abstract table holds DateExported"));
    const QString stored = stamp.date().toString(QStringLiteral("yyyyMMdd"));
    const QString offloaded = stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Works in blocks to limit the bound values per statement: 1200 ids are marked as 500, 500 and
    // 200.
    for (int from = 0; from < ids.size(); from += ReadBlockSize) {
        const int count = int(qMin<qsizetype>(ReadBlockSize, ids.size() - from));
        QVariantList block;
        for (int k = from; k < from + count; ++k)
            block << ids[k];
        const QString in = placeholders(count);
        // The date is bound ahead of the ids because its mark comes first in the statement. The
        // blank test has to match the one in exportValue, or a line could show another date than
        // the abstract stores.
        RegistryConnection.Execute(QStringLiteral("UPDATE %1 SET DateExported = ? WHERE AbsRefID IN (%2) "
                                                  "AND (DateExported IS NULL OR TRIM(DateExported) = '')")
                                       .arg(dateTable, in),
                                   QVariantList{stored} + block);
        // Only empty stamps are filled, so a repeated export keeps the first one. A stamped
        // abstract no longer meets NeverExportedClause.
        RegistryConnection.Execute(QStringLiteral("UPDATE Abstracts SET DateOffLoaded = ? WHERE AbsRefID IN (%1) "
                                                  "AND DateOffLoaded IS NULL")
                                       .arg(in),
                                   QVariantList{offloaded} + block);
    }
}

// One export as it runs.
class ExportRun
{
public:
    // Without a progress receiver the calls go to the run's own silent one, so no call below needs
    // a null check. Only a mark of 1 marks the abstracts.
    ExportRun(bool delimited, int mark, ExportProgress *progress)
        : m_delimited(delimited), m_mark(mark == 1), m_progress(progress ? progress : &m_silent)
    {
        // One stamp serves the lines, the marks and the log row, so they name the same day even
        // when the run passes midnight. It is cut to whole seconds.
        m_stamp = ExportStamp.isValid() ? ExportStamp : QDateTime::currentDateTime();
        m_stamp.setTime(QTime(m_stamp.time().hour(), m_stamp.time().minute(), m_stamp.time().second()));
        if (m_mark)
            m_markDate.displayDate = FormatDisplayDate(m_stamp.date());
    }

    bool run(QWidget *parent)
    {
        // Everything that can fail in the database is prepared before the user is asked for a
        // file, so a condition that does not run shows up first.
        try {
            m_ids = selectionIds(SqlText);
            if (m_delimited) {
                m_fields = DelimitedFields(ExportTypeItems(ExportTypeID));
                m_header = ExportTypeHeader(ExportTypeID);
            } else {
                m_lines = std::make_unique<ExportLineBuilder>(m_markDate);
            }
        } catch (const std::exception &e) {
            showFailure(TextByNumber(2503).arg(reasonOf(e)));
            return false;
        }
        const QString folder = QDir(AppPath).filePath(QStringLiteral("EXPORTS"));
        m_path = exportFileDialog().chooseSaveFile(parent, folder, TextByNumber(1371),
                                                   QStringLiteral("All (*.*);;Text Files(*.txt)"),
                                                   QStringLiteral("Text Files(*.txt)"));
        // Cancelling is no failure: no message is shown, and nothing has been written yet.
        if (m_path.isEmpty())
            return false;
        // The absolute path is what the messages, the log row and the removal after a failed
        // commit use.
        m_path = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
        QCoreApplication::processEvents();

        m_sink = makeSink();
        if (!m_sink->open(m_path)) {
            // The message comes before discard, which drops the error text.
            showFailure(TextByNumber(2501).arg(m_path, m_sink->errorString()));
            m_sink->discard();
            return false;
        }
        m_progress->started(m_path);
        m_progress->overallProgress(0);
        // finish runs only when every line was written. Either failure has already shown its
        // message, so only the file is left to discard.
        if (!writeLines() || !finish()) {
            m_sink->discard();
            return false;
        }
        m_progress->overallProgress(100);
        // Reports the lines actually written, which can be fewer than the ids selected.
        m_progress->finished(m_path, int(m_written.size()));
        return true;
    }

private:
    bool writeLines()
    {
        const int n = int(m_ids.size());
        // An estimate that fits six-digit ids, as "[123456] " has nine characters; longer ids just
        // make the text grow.
        m_regIds.reserve(n * 9);
        m_written.reserve(n);
        // Starts below any percentage so that the first one, even 0, is reported.
        int shown = -1;
        if (m_delimited && !writeLine(ExportFileLine(m_header), 1, 0))
            return false;
        const LineProgress lineProgress = [this](int percent) { m_progress->lineProgress(percent); };
        for (int from = 0; from < n; from += ReadBlockSize) {
            const int count = qMin(ReadBlockSize, n - from);
            std::shared_ptr<hl::Abstract> block;
            try {
                block = readBlock(m_ids, from, count);
            } catch (const std::exception &e) {
                // The whole block failed, so the message names its first abstract.
                return failed(from + 1, m_ids[from], reasonOf(e));
            }
            // An abstract deleted since the ids were read is not there.
            for (int k = from; k < from + count && !block->EOF_(); ++k) {
                const qint32 id = block->Fields(QStringLiteral("AbsRefID")).toInt();
                // The row stays where it is while k moves on. With ids 4, 7 and 9 and 7 deleted,
                // the block holds 4 and 9: at 7 the row is already 9 and is passed over, and at 9
                // it matches as position 3.
                if (id != m_ids[k])
                    continue;
                const int i = k + 1;
                m_progress->abstractStarted(i, n);
                m_progress->lineProgress(0);
                QByteArray line;
                try {
                    line = m_delimited ? ExportFileLine(BuildDelimitedLine(*block, m_fields, m_markDate, lineProgress))
                                       : m_lines->line(*block, lineProgress);
                } catch (const std::exception &e) {
                    return failed(i, id, reasonOf(e));
                }
                if (!writeLine(line, i, id))
                    return false;
                // Noted only after the write succeeded, because the marks, the log count and
                // REGIDS are taken from these lists.
                m_written << id;
                // The brackets are the form that RegIdsKey looks for.
                m_regIds += QLatin1Char('[') + QString::number(id) + QStringLiteral("] ");
                block->MoveNext();
                // Reports only changed percentages, and none after 99. Of 1000 abstracts the 985th
                // gives 99 and ends the reports here, while 3 abstracts give 33, 67 and 100.
                if (shown < 99) {
                    const int p = qRound(double(i) / n * 100);
                    if (p != shown)
                        m_progress->overallProgress(shown = p);
                }
            }
        }
        return true;
    }

    bool writeLine(const QByteArray &line, int i, qint32 id)
    {
        if (m_sink->write(line))
            return true;
        // A full disk has its own message; other errors go through failed with the file's reason.
        if (m_sink->diskFull()) {
            showDiskFull(m_ids.size(), i);
            return false;
        }
        return failed(i, id, m_sink->errorString());
    }

    // Returns false so that a caller can show the message and leave in one statement.
    bool failed(int i, qint32 id, const QString &reason)
    {
        showFailure(TextByNumber(2500).arg(m_path, QString::number(id), QString::number(i),
                                              QString::number(m_ids.size()), reason));
        return false;
    }

    // The marks and the log row, committed once the file is in its place.
    bool finish()
    {
        if (ExportOrder.isEmpty())
            ExportOrder = QString::fromLatin1(DefaultExportOrder);
        ExportLogRow row;
        row.dateExported = m_stamp.date().toString(Qt::ISODate);
        row.marked = m_mark ? 1 : 0;
        row.type = SelectionTypes;
        row.absCount = m_written.size();
        row.authId = CurrentUserID;
        row.fileName = m_path;
        row.regIds = m_regIds;
        row.sqlText = SearchSql + QStringLiteral(" ORDER BY ") + ExportOrder;
        bool inPlace = false;
        try {
            // The order matters: the database statements run first, then the file is put in place,
            // then the transaction is committed. An error in a statement thus leaves an existing
            // target file untouched.
            db::Transaction transaction(RegistryConnection);
            if (m_mark)
                writeMarks(m_written, m_stamp);
            AddExportLogRow(row);
            if (!m_sink->commit()) {
                if (m_sink->diskFull())
                    showDiskFull(m_ids.size(), m_ids.size());
                else
                    showFailure(TextByNumber(2501).arg(m_path, m_sink->errorString()));
                // Leaves before transaction.commit(), so neither marks nor log row are committed
                // for a file that is not there.
                return false;
            }
            // Set only once the target is this run's file; before that, the path may name an older
            // file that must not be removed.
            inPlace = true;
            transaction.commit();
        } catch (const std::exception &e) {
            // The file must not stand for an export the log does not know.
            if (inPlace)
                QFile::remove(m_path);
            showFailure(TextByNumber(2502).arg(m_path, reasonOf(e)));
            return false;
        }
        return true;
    }

    const bool m_delimited, m_mark;
    ExportProgress m_silent;
    ExportProgress *m_progress;
    QDateTime m_stamp;
    ExportMarkDate m_markDate;
    // Positions in messages and percentages count m_ids; marks and totals use m_written.
    QVector<qint32> m_ids, m_written;
    QList<int> m_fields;
    QString m_header; // the delimited header line
    QString m_path, m_regIds;
    std::unique_ptr<ExportFileSink> m_sink;
    std::unique_ptr<ExportLineBuilder> m_lines;
};

} // namespace

void installExportFileDialog(ExportFileDialog *dialog)
{
    // The pointer is kept, not owned, so the dialog must outlive its use. Null brings back the
    // standard dialog.
    installedDialog = dialog;
}

ExportFileDialog &exportFileDialog()
{
    static DialogChooser dialog;
    return installedDialog ? *installedDialog : dialog;
}

void installExportSinkFactory(ExportSinkFactory factory)
{
    // An empty factory brings back the real file.
    installedFactory = std::move(factory);
}

bool ExportDBRecs(bool delimited, int mark, ExportProgress *progress, QWidget *parent)
{
    // Each call gets a fresh run. The result is true only when both the file and the database
    // changes were committed.
    ExportRun run(delimited, mark, progress);
    return run.run(parent);
}
