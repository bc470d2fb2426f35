#pragma once
// "Review Latest Edit Activity": for the loaded edit set, what the last
// engine run did with every edit (nine yes/no result columns with their
// totals), one row per project of the open abstract telling whether its
// critical fields are all filled, and the edit chosen for tracing.

#include <QDialog>

class EditGrid;
class QComboBox;
class QLabel;
class QPushButton;

class frmEdSetRslt : public QDialog
{
    Q_OBJECT
public:
    explicit frmEdSetRslt(QWidget *parent = nullptr);

    QLabel *pnlESRslt = nullptr;
    EditGrid *grdEdSet = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbDebugEdit = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    QString headerText() const;
    int addProjectRows(QVector<int> &totals);
    void cbDebugEdit_Change(const QString &text);
    void cmdClose_Click();

    bool m_filled = false;
};
