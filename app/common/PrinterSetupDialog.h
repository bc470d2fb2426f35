#pragma once
// The printer setup of the File menu: which printer the program prints on,
// its paper size and orientation. It sets the printer up; it prints nothing.

#include <QDialog>

class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;

class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows `printer`'s settings; OK stores the choice in it.
    explicit PrinterSetupDialog(QPrinter &printer, QWidget *parent = nullptr);

    QComboBox *cmbPrinter;
    QComboBox *cmbPaper;
    QRadioButton *optPortrait;
    QRadioButton *optLandscape;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

private:
    void apply();
    QPrinter &m_printer;
};
