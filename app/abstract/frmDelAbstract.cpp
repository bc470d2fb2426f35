/*
 * Asks for a typed confirmation and then removes the abstract that CurrentAbsRefID names.
 * DeleteAbstract checks the shared program state, fills the prompt and runs the window. A change
 * of the text box switches the delete button, and the button's handler tests the word again before
 * it calls DeleteStoredAbstract. The program state is reset only after the database work has gone
 * through.
 */
#include "frmDelAbstract.h"

#include "AbsBaseId.h"
#include "DatabaseDisplay.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WorkFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Must be in upper case: both callers compare it with typed text that has been upper-cased, so a
// word with small letters would never match.
QString confirmationWord() { return TextByNumber(787); }

// Searches the current layout by field name, counting fields from 1, and gives the first match
// without outer blanks. No layout or no such field gives an empty text, so the prompt is still
// built, just with nothing between its commas.
QString patientName(const char *fieldName)
{
    if (!CurrentLayout)
        return QString();
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldName(i) == QLatin1String(fieldName))
            return layout.fieldvalue(i).trimmed();
    return QString();
}

// The first table carries no number: 1 gives Abstracts, 2 gives Abstracts_2.
QString abstractTable(int n)
{
    return n == 1 ? QStringLiteral("Abstracts") : QStringLiteral("Abstracts_%1").arg(n);
}

} // namespace

void DeleteStoredAbstract(qint32 absRefId)
{
    db::Transaction transaction(RegistryConnection);
    if (GetMaxAbsRefID() == absRefId)
        WriteBaseId(absRefId - 1);
    // The table name is put into the statement text because a placeholder can stand only for a
    // value; the id is bound.
    for (int n = 1; n <= AbstractTableCount; ++n)
        RegistryConnection.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE AbsRefID = ?").arg(abstractTable(n)),
                                   {absRefId});
    transaction.commit();
}

frmDelAbstract::frmDelAbstract(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelAbstract"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setModal(true);
    auto *grid = new QGridLayout(this);
    lblDeletePrompt = new QLabel(this);
    lblDeletePrompt->setObjectName(QStringLiteral("lblDeletePrompt"));
    lblDeletePrompt->setWordWrap(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    cmdDelete = new QPushButton(this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(lblDeletePrompt, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(txtConfirm, 1, 1, 1, 2);
    grid->addWidget(cmdDelete, 2, 1);
    grid->addWidget(cmdCancel, 2, 2);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDelAbstract::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDelAbstract::cmdCancel_Click);
    connect(txtConfirm, &QLineEdit::textChanged, this, &frmDelAbstract::txtConfirm_Change);
    LoadCaptions();
}

void frmDelAbstract::LoadCaptions()
{
    setWindowTitle(TextByNumber(285));
    lblDeletePrompt->setText(TextByNumber(288));
    Label1->setText(TextByNumber(287));
    // The slots are already connected when the constructor gets here, so a changed text runs
    // txtConfirm_Change, which needs cmdDelete to exist.
    txtConfirm->setText(TextByNumber(286));
    cmdDelete->setText(TextByNumber(197));
    cmdCancel->setText(TextByNumber(269));
}

void frmDelAbstract::DeleteAbstract()
{
    if (CurrentAbsRefID == 0) {
        MsgBox(TextByNumber(521));
        return;
    }
    if (AbstractIsNew) {
        MsgBox(TextByNumber(794) + QLatin1String("\n\n") + TextByNumber(795) + QLatin1Char('\n') + TextByNumber(796),
               MsgStyle::Exclamation, ProgramTitle());
        return;
    }
    txtConfirm->setText(QStringLiteral("No"));
    // Setting a text the box already holds sends no textChanged, so the button is also disabled
    // here directly.
    cmdDelete->setEnabled(false);
    const QString id = QString::number(CurrentAbsRefID);
    lblDeletePrompt->setText(TextByNumber(800) + QLatin1Char(' ') + id + QLatin1Char(',') + QLatin1Char('\n')
                             + TextByNumber(801) + QLatin1Char(' ') + patientName("LastName") + QLatin1Char(',')
                             + patientName("FirstName") + QLatin1Char(',') + patientName("MiddleName")
                             + QLatin1Char('.') + QLatin1Char('\n') + QLatin1Char('\n') + TextByNumber(802)
                             + QLatin1Char('\n') + TextByNumber(803));
    exec();
}

void frmDelAbstract::txtConfirm_Change()
{
    cmdDelete->setEnabled(txtConfirm->text().toUpper() == confirmationWord());
}

void frmDelAbstract::cmdDelete_Click()
{
    if (txtConfirm->text().trimmed().toUpper() != confirmationWord()) {
        MsgBox(TextByNumber(793), MsgStyle::Exclamation, ProgramTitle());
        return;
    }
    const qint32 id = CurrentAbsRefID;
    try {
        DeleteStoredAbstract(id);
    } catch (const std::exception &error) {
        // Nothing was deleted: the abstract stays open as it was.
        MsgBox(TextByNumber(2140) + QLatin1Char('\n') + DescribeError(error).description, MsgStyle::Critical,
               ProgramTitle());
        return;
    }
    MsgBox(TextByNumber(791) + QLatin1Char(' ') + QString::number(id) + TextByNumber(792), MsgStyle::OKOnly,
           ProgramTitle());
    // accept ends the modal loop, but exec in DeleteAbstract returns only after this handler has
    // finished, so the resets below are done by then.
    accept();
    databaseDisplay().setStatus(QString());
    SetModified(false);
    // Zero is the value DeleteAbstract takes for no stored abstract being open.
    CurrentAbsRefID = 0;
    AbstractOpen = false;
    subsystems::entry().HideWindow();
    DeleteWorkFile();
}

void frmDelAbstract::cmdCancel_Click()
{
    reject();
}
