#pragma once
// The small name dialog of the display fields window: one upper-case name,
// refused when blank. It is hidden, not destroyed, between uses, so its
// caption, label and length limit stay as the last caller left them.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmText : public QDialog
{
public:
    explicit frmText(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

    // Shows the dialog modally with this length limit; true when OK took a
    // name (read from txtName), false when this showing was cancelled.
    bool askName(int maxLength);

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override; // Escape and the close box cancel
};
