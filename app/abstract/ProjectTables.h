#pragma once
// Projects of the abstracts database (table PROJECTS): an abstract belongs
// to project n when its column PROJECTn is -1. Every routine works on
// RegistryConnection and passes database errors to its caller.

#include <QString>
#include <QtGlobal>

class QWidget;

// The lowest and highest project number an abstract can belong to.
constexpr int FirstProjectId = 1;
constexpr int LastProjectId = 20;

// "PROJECTn" for a number from 1 to 20; the empty text for any other, so a
// column name is never built from anything else.
QString ProjectColumnName(int projectId);

// The PROJECTNAME of the project, or "PROJECT NAME UNDEFINED!" when there is none.
QString GetProjectName(qint16 projectId);

// Where projects are made, for the messages of an abstract without one:
// "Projects are made in Administration > Projects." in the text language,
// the menu's own words.
QString WhereProjectsAreMade();

// Appends a PROJECTS row; the caller has refused a duplicate id or name.
void AddProject(const QString &projectName, qint16 projectId);

// Gives the project a new name in one UPDATE: its number, the abstracts'
// flags and its critical fields stay as they are. False when no project has
// that number.
bool RenameProject(qint16 projectId, const QString &projectName);

// Mode 1 deletes the project's row (0; 1 when there is none). Mode 2 deletes
// the project and its critical fields in one transaction, unless abstracts
// belong to it: then nothing is deleted and their count is returned. Any
// other mode does nothing and returns 1. The critical-field masks are
// rebuilt before the return in every mode.
qint16 DeleteProject(qint16 projectId, qint16 mode);

// Appends the projects to a list, in the table's order, never clearing it:
// mode 1 "nn<TAB>name" (the id right-aligned in two places), mode 2 the
// name; the entry's data (Qt::UserRole) is the id. The control is a
// QListWidget or a QComboBox. Mode 3 sets ProjectExists to whether a project
// has the number typed in the control (a QLineEdit, QComboBox or list's
// current text); a text that is not a whole number is no project.
void FillProjectList(QWidget *control, int mode);

// The number a project box holds, or 0 when its text is not a whole number
// from -32768 to 32767.
qint16 ParseProjectId(const QString &text);
