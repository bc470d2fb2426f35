#pragma once
// "Delete Abstract?": deletes the stored abstract open on the entry screen
// once the user has typed the confirmation word (text 787, "YES").

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Removes the abstract's row from every abstract table and, when it held
// the highest id, winds the id counter back to id - 1 so the next new
// abstract takes its id again: all in one transaction, so a failure leaves
// every row and the counter as they were. Throws on failure.
void DeleteStoredAbstract(qint32 absRefId);

class frmDelAbstract : public QDialog
{
    Q_OBJECT
public:
    explicit frmDelAbstract(QWidget *parent = nullptr);
    void LoadCaptions();
    // Checks that a stored abstract is open, writes the prompt and shows the window modally.
    void DeleteAbstract();

    void cmdDelete_Click();
    void cmdCancel_Click();
    void txtConfirm_Change();

    QLabel *lblDeletePrompt = nullptr, *Label1 = nullptr;
    QLineEdit *txtConfirm = nullptr;
    QPushButton *cmdDelete = nullptr, *cmdCancel = nullptr;
};
