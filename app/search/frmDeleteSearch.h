#pragma once
// The delete search ("Delete Search (checked abstracts to be deleted)"):
// finds abstracts by a few administrative criteria and lists them ticked;
// its Delete command (DeleteCommand.h) archives the abstract database and
// deletes the ticked ones.

#include "SearchWindow.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TickGrid;

class frmDeleteSearch : public SearchWindow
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
    QPushButton *cmdOk = nullptr;
    TickGrid *MSFlexGrid1 = nullptr;

    void cmdRetrieve_Click() override;
    void cmdOk_Click(); // the Delete command

    // The window's last query without its ordering, and whether it ran
    // (a query the database refused lists nothing and did not run).
    const QString &lastQuery() const { return m_lastQuery; }
    bool listingRan() const { return m_listingRan; }

protected:
    void Form_Activate() override;

private:
    QString m_lastQuery;
    bool m_listingRan = false;
};
