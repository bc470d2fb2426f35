#pragma once
// The projects window: adds, renames and deletes the projects an abstract
// can belong to. Every change is written when it is made; while an abstract
// is open the entry screen's project list follows.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmProjects : public QDialog
{
public:
    explicit frmProjects(QWidget *parent = nullptr);

    QGroupBox *SSFrame1 = nullptr, *SSFrame2 = nullptr;
    QLineEdit *txtName = nullptr, *txtID = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QListWidget *lstProjects = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdChange = nullptr, *cmdDelete = nullptr, *cmdCancel = nullptr,
                *cmdHelp = nullptr;
    QLabel *pnlStatus = nullptr;

    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdDelete_Click();
    // A choice in the list puts the project's name and number into the boxes.
    void lstProjects_Click();

private:
    QString name() const;
    QListWidgetItem *entryOfNumber(int number) const;
    QListWidgetItem *entryOfName(const QString &name) const;
    void addEntry(const QString &idText, const QString &name, int number);
    // Selects an entry without the list's click handling.
    void selectQuietly(QListWidgetItem *entry);
    void refreshEntryScreen();

    bool m_selectingByCode = false;
};
