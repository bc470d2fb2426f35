/*
 * Asks for one upper-case name and reports whether OK took it. askName sets the length limit and
 * runs the dialog; a name that is not blank ends it through accept, while the Cancel button,
 * Escape and the close box all end in cmdCancel_Click. Callers read the name from txtName
 * afterwards.
 */
#include "frmText.h"

#include "KeyPreview.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmText::frmText(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmText"));
    setModal(true);
    setWindowTitle(TextByNumber(335));
    Label1 = new QLabel(TextByNumber(336), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(15);
    txtName->setMinimumWidth(Twips(3600));
    cmdOK = new QPushButton(TextByNumber(268), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true); // Enter runs OK
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtName, 1, 0, 1, 2);
    grid->addWidget(cmdOK, 2, 0);
    grid->addWidget(cmdCancel, 2, 1);
    TypeUpperCase(txtName);
    connect(cmdOK, &QPushButton::clicked, this, &frmText::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmText::cmdCancel_Click);
}

bool frmText::askName(int maxLength)
{
    // Replaces the limit of 15 set by the constructor. Text left from an earlier use is not
    // cleared here, and QLineEdit cuts it if it is longer than the new limit.
    txtName->setMaxLength(maxLength);
    txtName->setFocus();
    return exec() == QDialog::Accepted;
}

void frmText::cmdOK_Click()
{
    if (txtName->text().trimmed().isEmpty()) {
        MsgBox(TextByNumber(1206), MsgStyle::OKOnly, TextByNumber(1207));
        return;
    }
    accept();
}

void frmText::cmdCancel_Click()
{
    ListContext = QStringLiteral("Cancel");
    txtName->clear();
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void frmText::reject()
{
    cmdCancel_Click();
}
