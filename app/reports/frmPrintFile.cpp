/*
 * Shows a modal progress dialog and runs a print from inside it. The constructor just builds the
 * widgets; the first show event queues Form_Activate, which formats the open abstract when
 * PrintCurrentAbstract asks for it and then sends the text file to the printer, while a callback
 * moves the bar.
 */
#include "frmPrintFile.h"

#include "MlStringModule.h"
#include "PrintFileBuilder.h"
#include "ProgramPrinter.h"
#include "ProgramState.h"
#include "TextFilePrinter.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmPrintFile::frmPrintFile(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintFile"));
    setModal(true);
    setWindowTitle(TextByNumber(192));
    auto *layout = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setFont(QFont(QStringLiteral("Arial"), 10));
    pnlStatus = new QProgressBar(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setRange(0, 100);
    pnlStatus->setValue(0);
    cmdClose = new QPushButton(TextByNumber(226), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(lblMsg);
    layout->addWidget(pnlStatus);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    setMinimumWidth(Twips(5000));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmPrintFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per opening: a message box closing over the window activates it
    // again and must not print the file a second time.
    if (m_activated)
        return;
    m_activated = true;
    // The zero timer lets the show event finish, so the print starts from the event loop.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

bool frmPrintFile::Form_Activate()
{
    m_activated = true;
    SetHourglassPointer();
    // The work runs on the window's own thread, so a new text needs processEvents to be painted
    // before the long call that follows.
    QCoreApplication::processEvents();
    if (PrintCurrentAbstract) {
        lblMsg->setText(TextByNumber(1120));
        QCoreApplication::processEvents();
        GenerateCurrentPrintFile();
        PrintCurrentAbstract = false;
    }
    pnlStatus->setValue(0);
    lblMsg->setText(TextByNumber(1121));
    QCoreApplication::processEvents();
    // Once the bar holds 100, later percents are ignored and cannot move it back; the reset to 0
    // above is what lets a new run count again.
    const bool printed = PrintTextFileToPrinter(ProgramPrinter(), [this](int percent) {
        if (pnlStatus->value() < 100)
            pnlStatus->setValue(percent);
    });
    SetDefaultPointer();
    return printed;
}
