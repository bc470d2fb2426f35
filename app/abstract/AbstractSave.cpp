#include "AbstractSave.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "BusyDatabase.h"
#include "CompletionCode.h"
#include "DatabaseDisplay.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "StoredChangeCheck.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QDate>
#include <stdexcept>

namespace {

// Another program stored a change to a column the save writes after this
// one read the abstract: nothing is written.
struct ChangedElsewhere : std::runtime_error {
    explicit ChangedElsewhere(QStringList names) : std::runtime_error("changed by another program"), fields(std::move(names)) {}
    QStringList fields;
};

// What a failed save says: which fields another program changed, that the
// database is busy (trying again later can succeed), or that it failed.
QString failedSaveText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ChangedElsewhere &e) {
        return TextByNumber(2790).arg(e.fields.join(QStringLiteral(", ")));
    } catch (const db::DbError &e) {
        if (hl::isBusy(e))
            return TextByNumber(2791);
    } catch (const hl::HLError &e) {
        if (hl::isBusy(e))
            return TextByNumber(2791);
    } catch (...) {
    }
    return TextByNumber(1944) + QLatin1Char(' ');
}

// Free text goes to the tables with every character outside 32 to 126 as a blank.
QString printableOnly(QString text)
{
    for (QChar &c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    return text;
}

bool onLayout(int index)
{
    return index > 0 && index <= CurrentLayout->FieldsCount();
}

// A complete abstract (or one with neither option chosen) without a Date
// Case Completed gets one before its fields are written, so that the date
// is stored by the save that completes it: the stored date when the row
// has one (it is never replaced), else today's.
void keepDateCaseCompleted(hl::Abstract &rows, bool stored, const EntryScreen::CompletionChoice &choice)
{
    if (choice.notComplete || !onLayout(IdxDateCaseCompleted))
        return;
    if (!CurrentLayout->fieldvalue(IdxDateCaseCompleted).trimmed().isEmpty())
        return;
    QString date;
    if (stored) {
        rows.setAutoFormatValues(true);
        date = rows.FieldsByIndex(IdxDateCaseCompleted).toString().trimmed();
    }
    SetDateCaseCompleted(date.isEmpty() ? TodayDisplayDate() : date, true);
}

void stampDateLastChanged(const QString &today)
{
    if (!onLayout(IdxDateCaseLastChanged))
        return;
    CurrentLayout->setFieldvalue(IdxDateCaseLastChanged, today);
    const int row = CurrentLayout->FieldRow(IdxDateCaseLastChanged);
    if (row > 0)
        subsystems::entry().SetGridCell(row, 1, today);
}

void writeLayoutFields(hl::Abstract &rows, DatabaseDisplay &display)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    const int count = layout.FieldsCount();
    int shown = 0;
    for (int i = 1; i <= count; ++i) {
        const int percent = i * 100 / count;
        if (percent != shown)
            display.showProgress(shown = percent);
        if (layout.FieldName(i).compare(QLatin1String("ABSREFID"), Qt::CaseInsensitive) == 0)
            continue; // the key is never written from the layout
        QString value = layout.fieldvalue(i);
        if (layout.FieldType(i).startsWith(QLatin1Char('X'), Qt::CaseInsensitive))
            value = printableOnly(value);
        // An empty value is stored as the empty text, not filled to the
        // field's length (and not as Null).
        if (value.isEmpty())
            value = QStringLiteral("");
        rows.setAutoFormatValues(!value.isEmpty());
        rows.setFields(i, value);
    }
    rows.setAutoFormatValues(true);
}

QString nameKey(hl::Abstract &rows)
{
    rows.setAutoFormatValues(false);
    QStringList parts;
    for (const char *column : {"LastName", "FirstName", "MiddleName"})
        parts << rows.Fields(QString::fromLatin1(column)).toString().trimmed();
    rows.setAutoFormatValues(true);
    return parts.join(QLatin1Char(','));
}

void writeProjects(hl::Abstract &rows)
{
    for (int p = FirstProjectId; p <= LastProjectId; ++p)
        rows.setFields(ProjectColumnName(p), 0);
    for (int p : subsystems::entry().SelectedProjectNumbers()) {
        const QString column = ProjectColumnName(p);
        if (!column.isEmpty())
            rows.setFields(column, -1);
    }
}

// Everything the save stores, inside one transaction; throws on any failure.
void storeAbstract(DatabaseDisplay &display)
{
    const bool isNew = AbstractIsNew;
    const EntryScreen::CompletionChoice choice = subsystems::entry().CompletionControls();

    db::Transaction transaction(RegistryConnection);
    DataGateway->setCursorLocation(2);
    std::shared_ptr<hl::Abstract> rows;
    if (isNew) {
        rows = DataGateway->GetAbstract();
        rows->AddNew(NewAbsRefID);
    } else {
        rows = DataGateway->GetAbstract(CurrentAbsRefID);
        if (rows->EOF_())
            throw std::runtime_error("the abstract's rows are missing");
        // Read under the transaction's write lock: no other program can
        // store anything between this check and the write.
        const QStringList changed = FieldsChangedSinceLoad(*rows);
        if (!changed.isEmpty())
            throw ChangedElsewhere(changed);
    }
    keepDateCaseCompleted(*rows, !isNew, choice);
    const int completed = GetCompletedCode();
    stampDateLastChanged(TodayDisplayDate());
    writeLayoutFields(*rows, display);

    if (choice.notComplete && ChangeDtCaseCompletedPref && onLayout(IdxDateCaseCompleted)) {
        rows->setAutoFormatValues(false);
        rows->setFields(IdxDateCaseCompleted, QStringLiteral(""));
        rows->setAutoFormatValues(true);
    }
    if (isNew) {
        rows->setFields(QStringLiteral("DateCreated"), QDate::currentDate().toString(Qt::ISODate));
        rows->setFields(QStringLiteral("AbsRefID"), NewAbsRefID);
    }
    rows->setFields(QStringLiteral("COMPLETED"), completed);
    rows->setFields(QStringLiteral("NAMEX"), nameKey(*rows));
    writeProjects(*rows);
    rows->Update();
    if (isNew)
        WriteBaseId(ReadBaseId() + 1);
    // Read back as the next save's check will read it, text items parsed
    // from their stored form.
    QVariantList stored = SavedColumnValues(*DataGateway->GetAbstract(isNew ? NewAbsRefID : CurrentAbsRefID));
    transaction.commit();
    AbstractRecords = rows;
    LoadedAbstractValues = std::move(stored);
}

} // namespace

bool SaveAbsRtn()
{
    DatabaseDisplay &display = databaseDisplay();
    letEventsRun();
    display.setStatus(TextByNumber(1432));
    display.showProgress(0);

    if (!AbstractIsNew && CurrentAbsRefID < 1) {
        MsgBox(QStringLiteral("Error occurred, changes may not have saved."), MsgStyle::Critical,
               QStringLiteral("DBIO:SaveAbsRtn"));
        display.hideProgress();
        return false;
    }
    // A failed save stores nothing; the edits, the modified mark and the
    // work file stay, so the registrar can save again.
    try {
        storeAbstract(display);
    } catch (const std::exception &) {
        MsgBox(failedSaveText(std::current_exception()), MsgStyle::Exclamation);
        return false;
    }

    subsystems::abstracts().RecoveryFileRtn(0);
    display.showProgress(100);
    AbstractSaved = true;
    SetModified(false);
    if (AbstractIsNew)
        CurrentAbsRefID = NewAbsRefID;
    ShowCaseCaption(CurrentAbsRefID, 1);
    AbstractIsNew = false;
    NewAbsRefID = 0;
    display.setStatus(TextByNumber(360));
    display.hideProgress();
    return true;
}
