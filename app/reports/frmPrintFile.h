#pragma once
// The text printer's progress window: on its first activation it sends the
// print text file to the program's printer (formatting the open abstract
// first when the print is for it), showing what it does and how far it is.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmPrintFile : public QDialog
{
public:
    explicit frmPrintFile(QWidget *parent = nullptr);

    QLabel *lblMsg = nullptr;
    QProgressBar *pnlStatus = nullptr;
    QPushButton *cmdClose = nullptr;

    // What the first activation runs; true when the file was printed.
    bool Form_Activate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_activated = false;
};
