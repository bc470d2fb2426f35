#pragma once
// The delete search ("Delete Search (checked abstracts to be deleted)"):
// finds abstracts by a few administrative criteria and lists them ticked;
// its Delete command (DeleteCommand.h) archives the abstract database and
// deletes the ticked ones.

#include <QDialog>

class CriterionBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TickGrid;

class frmDeleteSearch : public QDialog
{
public:
    explicit frmDeleteSearch(QWidget *parent = nullptr);

    QRadioButton *optAll[3] = {};
    QLineEdit *txtNamex = nullptr;
    QLineEdit *txtAbstractor = nullptr;
    QLineEdit *txtCaseId = nullptr;
    QLineEdit *txtCaseId2 = nullptr;
    QLineEdit *txtDOff = nullptr;
    QLineEdit *txtHosp = nullptr;
    QPushButton *cmdRetrieve = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QLabel *lblQueryStatus = nullptr;
    TickGrid *MSFlexGrid1 = nullptr;

    void cmdRetrieve_Click(); // the query
    void cmdOk_Click();       // the Delete command
    void cmdCancel_Click();

    // The window's last query without its ordering, and whether it ran
    // (a query the database refused lists nothing and did not run).
    const QString &lastQuery() const { return m_lastQuery; }
    bool listingRan() const { return m_listingRan; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();

    CriterionBoxes *m_boxes = nullptr;
    bool m_activated = false;
    QString m_lastQuery;
    bool m_listingRan = false;
};
