/*
 * Shows a printer's settings and writes the choice back on OK. The constructor fills the controls
 * from m_printer, and apply reads them again through the data stored with each entry, not its
 * caption. Cancel leaves the printer untouched.
 */
#include "PrinterSetupDialog.h"

#include "MlStringModule.h"
#include "WindowGeometry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The first entry doubles as the choice shown when the printer's own paper is not in this list.
const QPageSize::PageSizeId paperSizes[] = {QPageSize::Letter, QPageSize::Legal,     QPageSize::A4,
                                            QPageSize::A5,     QPageSize::Executive, QPageSize::Tabloid};

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QPrinter &printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("dlgPrinterSetup"));
    setWindowTitle(TextByNumber(1966));

    cmbPrinter = new QComboBox(this);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        cmbPrinter->addItem(name, name);
    // The empty data is the mark of PDF output, which apply tests for. This entry also keeps the
    // list from being empty on a machine without printers.
    cmbPrinter->addItem(TextByNumber(1968), QString()); // no printer: a PDF file
    // PDF output is looked up by the empty mark, a real printer by its name; a name no longer
    // available falls back to the first entry.
    const int current = cmbPrinter->findData(printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName());
    cmbPrinter->setCurrentIndex(current >= 0 ? current : 0);

    cmbPaper = new QComboBox(this);
    cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    for (const QPageSize::PageSizeId id : paperSizes)
        cmbPaper->addItem(QPageSize::name(id), int(id));
    const int paper = cmbPaper->findData(int(printer.pageLayout().pageSize().id()));
    cmbPaper->setCurrentIndex(paper >= 0 ? paper : 0);

    // The group box is parent to both radio buttons, which makes them exclude each other.
    auto *orientation = new QGroupBox(TextByNumber(1970), this);
    orientation->setObjectName(QStringLiteral("grpOrientation"));
    optPortrait = new QRadioButton(TextByNumber(1971), orientation);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(TextByNumber(1972), orientation);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? optLandscape : optPortrait)->setChecked(true);
    auto *orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(optPortrait);
    orientationLayout->addWidget(optLandscape);

    cmdOk = new QPushButton(TextByNumber(1779), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The choice is stored before accept closes the dialog, so a caller that sees Accepted finds
    // the printer already set up.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(TextByNumber(1967), cmbPrinter);
    form->addRow(TextByNumber(1969), cmbPaper);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addLayout(buttons);
    // Comes last, when the controls and layouts that decide the window's size are in place.
    CentreOnScreen(this);
}

// Writes straight into the caller's QPrinter, held by reference, so that object must outlive the
// dialog.
void PrinterSetupDialog::apply()
{
    const QString name = cmbPrinter->currentData().toString();
    if (name.isEmpty()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        // Needed when the printer was set to PDF before, so that the job goes to the named device
        // and not to a file.
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(name);
    }
    // The paper id was stored as a plain int and is turned back into its enum here.
    m_printer.setPageSize(QPageSize(QPageSize::PageSizeId(cmbPaper->currentData().toInt())));
    // Testing one button is enough, as anything but landscape means portrait.
    m_printer.setPageOrientation(optLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
