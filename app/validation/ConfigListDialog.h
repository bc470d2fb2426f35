#pragma once
// What the save-as and remove configuration dialogs share: the name box
// ConfigName, the sorted list Configs of the stored configurations (the
// start-up default marked "*"), the labels and the two buttons. A click on
// an entry puts its name into the box; a double click also presses OK.

#include <QDialog>

class QCheckBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class ConfigListDialog : public QDialog
{
    Q_OBJECT
public:
    // The entry's name: the text before its first "*".
    static QString NameOfEntry(const QString &entry);
    // The first list entry whose name equals the text exactly (case counts); -1 none.
    int ListedAt(const QString &name) const;
    // The first list entry the store takes for the same configuration as the
    // name (another letter case of A to Z, see SameStoredConfigName); -1 none.
    int StoredAs(const QString &name) const;

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *ConfigName = nullptr;
    QListWidget *Configs = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    explicit ConfigListDialog(QWidget *parent);
    // Fills the list from the Preferences rows and selects the loaded configuration.
    void FillList();
    virtual void cmdOK_Click() = 0;
    QVBoxLayout *body = nullptr;

private:
    void Configs_Click(QListWidgetItem *item);
};
