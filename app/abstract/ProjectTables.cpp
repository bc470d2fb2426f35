/*
 * Reads, changes and lists the PROJECTS rows, with every value bound as an SQL parameter. The
 * routines share the PROJECTn rule: ProjectColumnName gives the flag column, and memberCount uses
 * it to find out whether abstracts still hold a project before it is deleted. FillProjectList
 * either copies the rows into a control or, in mode 3, only looks for the number typed there and
 * leaves its answer in the shared ProjectExists.
 */
#include "ProjectTables.h"

#include "CriticalFields.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

QString ProjectColumnName(int projectId)
{
    if (projectId < FirstProjectId || projectId > LastProjectId)
        return QString();
    return QStringLiteral("PROJECT%1").arg(projectId);
}

QString GetProjectName(qint16 projectId)
{
    const QVariant name =
        RegistryConnection.scalar(QStringLiteral("SELECT PROJECTNAME FROM PROJECTS WHERE PROJECTID = ?"), {projectId});
    // Only an invalid variant takes the placeholder; a valid but empty name is returned as it is.
    if (!name.isValid())
        return QStringLiteral("PROJECT NAME UNDEFINED!");
    return name.toString();
}

QString WhereProjectsAreMade()
{
    // The menu's captions without their access keys and trailing dots.
    const auto caption = [](int number) {
        // A caption such as "&Projects..." becomes "Projects".
        return TextByNumber(number).remove(QLatin1Char('&')).remove(QLatin1String("...")).trimmed();
    };
    constexpr int AdministrationMenu = 21, ProjectsCommand = 22;
    return TextByNumber(2741).arg(caption(AdministrationMenu) + QStringLiteral(" > ") + caption(ProjectsCommand));
}

void AddProject(const QString &projectName, qint16 projectId)
{
    RegistryConnection.Execute(QStringLiteral("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (?, ?)"),
                               {projectId, projectName});
}

bool RenameProject(qint16 projectId, const QString &projectName)
{
    db::Transaction transaction(RegistryConnection);
    const bool found = RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJECTS WHERE PROJECTID = ?"),
                                                 {projectId})
                           .toInt()
                       > 0;
    // The count decides the result; for an unknown number the transaction commits without a write.
    if (found)
        RegistryConnection.Execute(QStringLiteral("UPDATE PROJECTS SET PROJECTNAME = ? WHERE PROJECTID = ?"),
                                   {projectName, projectId});
    transaction.commit();
    return found;
}

namespace {

int projectRowCount(qint16 projectId)
{
    return RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJECTS WHERE PROJECTID = ?"), {projectId})
        .toInt();
}

// Abstracts that belong to the project; none can for a number without a column.
int memberCount(qint16 projectId)
{
    const QString column = ProjectColumnName(projectId);
    if (column.isEmpty())
        return 0;
    // A column name cannot be bound as a parameter, so it is put into the text; ProjectColumnName
    // limits it to PROJECT1 to PROJECT20.
    return RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ABSTRACTS WHERE %1 = -1").arg(column)).toInt();
}

qint16 deleteProjectRows(qint16 projectId, qint16 mode)
{
    // Mode 1 removes the row alone: it neither counts member abstracts nor touches CRITICALFIELDS.
    if (mode == 1) {
        if (projectRowCount(projectId) == 0)
            return 1;
        RegistryConnection.Execute(QStringLiteral("DELETE FROM PROJECTS WHERE PROJECTID = ?"), {projectId});
        return 0;
    }
    if (mode == 2) {
        const int members = memberCount(projectId);
        // The cap keeps the count inside qint16: 40000 members return 32767, where a bare cast
        // would turn negative. In this mode a result of 1 means one member abstract, not a missing
        // project.
        if (members > 0)
            return qint16(qMin(members, 32767));
        db::Transaction transaction(RegistryConnection);
        RegistryConnection.Execute(QStringLiteral("DELETE FROM PROJECTS WHERE PROJECTID = ?"), {projectId});
        RegistryConnection.Execute(QStringLiteral("DELETE FROM CRITICALFIELDS WHERE PROJECTID = ?"), {projectId});
        transaction.commit();
        return 0;
    }
    return 1;
}

QString controlText(QWidget *control)
{
    // Another kind of widget, or a list without a current item, gives the empty text, which
    // ParseProjectId turns into 0.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *list = qobject_cast<QListWidget *>(control))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return QString();
}

void addEntry(QWidget *control, const QString &text, qint16 projectId)
{
    if (auto *list = qobject_cast<QListWidget *>(control)) {
        // Constructing the item with the list as parent appends it and makes the list its owner.
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, int(projectId));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // addItem stores its data under Qt::UserRole, so both kinds of control are read back
        // alike.
        combo->addItem(text, int(projectId));
    }
}

} // namespace

qint16 DeleteProject(qint16 projectId, qint16 mode)
{
    const qint16 result = deleteProjectRows(projectId, mode);
    LoadCritFieldCheck();
    return result;
}

qint16 ParseProjectId(const QString &text)
{
    bool ok = false;
    // " 12 " gives 12; "40000" is a valid int but outside qint16 and gives 0. A typed "0" cannot
    // be told from bad text.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return 0;
    return qint16(value);
}

void FillProjectList(QWidget *control, int mode)
{
    // Cleared in every mode, so filling a list also drops the answer of an earlier mode 3 call.
    ProjectExists = false;
    db::Recordset rows;
    rows.Open(QStringLiteral("SELECT PROJECTID, PROJECTNAME FROM PROJECTS"), RegistryConnection, db::adOpenStatic,
              db::adLockReadOnly);
    const qint16 wanted = mode == 3 ? ParseProjectId(controlText(control)) : 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const qint16 id = qint16(rows.value(QStringLiteral("PROJECTID")).toInt());
        const QString name = rows.value(QStringLiteral("PROJECTNAME")).toString();
        switch (mode) {
        case 1:
            // Id 7 gives " 7" and id 12 gives " 12", cut to "12", so the names line up after the
            // tab.
            addEntry(control, (QStringLiteral(" ") + QString::number(id)).right(2) + QLatin1Char('\t') + name, id);
            break;
        case 2:
            addEntry(control, name, id);
            break;
        case 3:
            // 0 stands for unreadable text, so a row with id 0 is never reported as existing.
            if (wanted != 0 && id == wanted)
                ProjectExists = true;
            break;
        default:
            break;
        }
    }
    rows.Close();
}
