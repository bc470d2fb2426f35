/*
 * Keeps one bit mask per layout field, telling which projects need that field, and answers from
 * those masks. LoadCritFieldCheck builds them from the table; the search for missing fields and
 * the two lists of the window both ask through IsCriticalFor. SaveCriticalFields replaces one
 * project's rows and then reloads, so that memory follows the table. The masks are indexed by
 * layout position, so they fit only the layout that was current when they were loaded.
 */
#include "CriticalFields.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "Recordset.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <cmath>

namespace {

// The layout field of an item number: the one found for the previous row
// first (rows of one item follow each other), else the first in layout order.
int fieldOfItem(int itemNo, int previous)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    // The test for a positive index keeps the caller's starting value of -1 away from FieldNumber.
    if (previous > 0 && layout.FieldNumber(previous) == itemNo)
        return previous;
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldNumber(i) == itemNo)
            return i;
    return -1;
}

void reportMissingItem(int itemNo, int projectId)
{
    MsgBox(TextByNumber(1490) + QLatin1Char(' ') + QString::number(itemNo) + TextByNumber(1491) + QLatin1Char(' ')
           + QString::number(projectId) + TextByNumber(1492) + QLatin1Char('\n') + TextByNumber(1980));
}

void showStatus(QLabel *pnlStatus, int text)
{
    if (pnlStatus)
        pnlStatus->setText(TextByNumber(text));
}

// Once the bar reads 100 it stays there until it is set back to 0, so each phase of a save has to
// reset it first. For example 3 of 8 is 37.5 percent and shows as 38. A total of 0 returns early
// and avoids the division.
void showPercent(QProgressBar *pnlBar, int done, int total)
{
    if (!pnlBar || total <= 0)
        return;
    const int percent = int(std::lround(100.0 * done / total));
    if (pnlBar->value() < 100)
        pnlBar->setValue(qMin(percent, 100));
}

} // namespace

void LoadCritFieldCheck()
{
    hl::NAACCRLayout &layout = *CurrentLayout;
    const int count = layout.FieldsCount();
    // One entry more than there are fields, so that a layout index from 1 can be used directly;
    // entry 0 stays unused.
    CriticalProjectMasks = QVector<quint32>(count + 1, 0);
    for (int i = 1; i <= count; ++i)
        layout.setFieldCriticalFlag(i, 0);

    db::Recordset rows;
    // The order by item number brings the rows of one item together, which lets fieldOfItem reuse
    // the field of the previous row instead of searching again.
    rows.Open(QStringLiteral("SELECT PROJECTID, NAACCR_Item_No FROM CRITICALFIELDS ORDER BY NAACCR_Item_No"),
              RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    int field = -1;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const int itemNo = rows.value(QStringLiteral("NAACCR_Item_No")).toInt();
        const int projectId = rows.value(QStringLiteral("PROJECTID")).toInt();
        const int found = fieldOfItem(itemNo, field);
        // The report comes once per row, so an unknown item listed for three projects gives three
        // messages. The last field found is kept for the rows that follow.
        if (found < 0) {
            reportMissingItem(itemNo, projectId);
            continue;
        }
        field = found;
        // A project outside 1 to 20 has no abstract column: it marks nothing.
        if (projectId < FirstProjectId || projectId > LastProjectId)
            continue;
        // Project p owns bit p - 1: a field listed for projects 1 and 3 ends with 1 | 4 = 5. A
        // duplicate row sets the same bit again and changes nothing.
        CriticalProjectMasks[field] |= quint32(1) << (projectId - 1);
    }
    rows.Close();
    // The layout's signed 16-bit mask keeps the projects that fit it, 1 to 15.
    for (int i = 1; i <= count; ++i)
        layout.setFieldCriticalFlag(i, qint16(CriticalProjectMasks[i] & 0x7FFF));
}

bool IsCriticalFor(int fieldIndex, int projectId)
{
    // A field or project out of range answers false, which also prevents a read beyond the vector
    // and a shift by a negative count. The vector has one entry more than the layout has fields,
    // so its last valid index is the last field.
    if (fieldIndex < 1 || fieldIndex >= CriticalProjectMasks.size() || projectId < FirstProjectId
        || projectId > LastProjectId)
        return false;
    return CriticalProjectMasks[fieldIndex] & (quint32(1) << (projectId - 1));
}

qint16 FindMissingCriticalFields(qint16 &projectCount)
{
    // Entry 0 of both vectors is a filler and the real entries start at 1.
    MissingCritItems = QVector<qint16>(2, 0);
    MissingCritFields = QVector<MissingCritField>(1);
    projectCount = 0;

    bool anyProject = false;
    // Only a flag of exactly -1 selects a project; any other value leaves it out.
    for (int p = FirstProjectId; p <= LastProjectId; ++p)
        anyProject = anyProject || ProjectFlags[p] == -1;
    if (!anyProject) {
        MissingCritFields.append({-999, 999});
        MissingCritItems[1] = -999;
        projectCount = 1;
        return 999;
    }

    // Cut back to the filler alone, so that the appends below start at 1 and the same index means
    // the same field in both vectors.
    MissingCritItems.resize(1);
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int p = FirstProjectId; p <= LastProjectId; ++p) {
        if (ProjectFlags[p] != -1)
            continue;
        bool contributed = false;
        for (int i = 1; i <= layout.FieldsCount(); ++i) {
            // The value is not trimmed, so a field holding only blanks counts as filled. A field
            // is listed once for each project that needs it: one empty field critical for projects
            // 2 and 5 gives two entries and a projectCount of 2.
            if (!IsCriticalFor(i, p) || !layout.fieldvalue(i).isEmpty())
                continue;
            MissingCritFields.append({layout.FieldNumber(i), qint16(p)});
            MissingCritItems.append(layout.FieldNumber(i));
            contributed = true;
        }
        if (contributed)
            ++projectCount;
    }
    if (MissingCritItems.size() < 2)
        MissingCritItems.resize(2); // entry 1 always exists, 0 when nothing is missing
    // The filler at entry 0 is not counted.
    return qint16(MissingCritFields.size() - 1);
}

void LoadCritFieldLists(qint16 projectId, QListWidget &lstFrom, QListWidget &lstTo)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    lstFrom.clear();
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        if (layout.FieldType(i).startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
            continue;
        // Constructing the item with the list as its parent also inserts it there, and the list
        // then owns it.
        auto *item = new QListWidgetItem(layout.FieldDescription(i), &lstFrom);
        item->setData(Qt::UserRole, int(layout.FieldNumber(i)));
    }
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        if (!IsCriticalFor(i, projectId))
            continue;
        const QString description = layout.FieldDescription(i);
        auto *item = new QListWidgetItem(description, &lstTo);
        item->setData(Qt::UserRole, int(layout.FieldNumber(i)));
        const QList<QListWidgetItem *> same = lstFrom.findItems(description, Qt::MatchExactly);
        // The critical field may have no entry in lstFrom, as with a field of type E, hence the
        // test. takeItem hands the entry over to the caller, who has to delete it.
        if (!same.isEmpty())
            delete lstFrom.takeItem(lstFrom.row(same.first()));
    }
}

void SaveCriticalFields(qint16 projectId, QListWidget &lstTo, QLabel *pnlStatus, QProgressBar *pnlBar)
{
    db::Transaction transaction(RegistryConnection);
    const int old =
        RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = ?"), {projectId})
            .toInt();
    if (old > 0) {
        showStatus(pnlStatus, 1430);
        if (pnlBar)
            pnlBar->setValue(0);
        RegistryConnection.Execute(QStringLiteral("DELETE FROM CRITICALFIELDS WHERE PROJECTID = ?"), {projectId});
        // The delete is a single statement, so the bar goes to 100 in one step.
        showPercent(pnlBar, old, old);
    }
    // Needed after the delete phase: showPercent ignores a bar that already stands at 100.
    if (pnlBar)
        pnlBar->setValue(0);
    showStatus(pnlStatus, 1358);
    const int n = lstTo.count();
    for (int k = 0; k < n; ++k) {
        // The selection moves along with the rows being written, so the last entry is the current
        // one after a save.
        lstTo.setCurrentRow(k);
        RegistryConnection.Execute(QStringLiteral("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (?, ?)"),
                                   {projectId, lstTo.item(k)->data(Qt::UserRole).toInt()});
        showPercent(pnlBar, k + 1, n);
    }
    transaction.commit();
    showStatus(pnlStatus, 1431);
    // The reload comes after the commit and covers every project, not just the one saved.
    LoadCritFieldCheck();
}
