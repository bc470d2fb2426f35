#pragma once
// The frame of the search windows: the command column (the query and help
// buttons, the window's own buttons, the results caption and the status
// line) beside the criteria, the results below taking the height left, and
// the criteria made ready once per showing, so that a message box closing
// over the window keeps what the user typed. A window makes its controls
// itself, in the order the Tab key visits them, and hands them to the frame.

#include <QDialog>
#include <initializer_list>

class CriterionBoxes;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class SearchWindow : public QDialog
{
public:
    QPushButton *cmdRetrieve = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QLabel *lblQueryStatus = nullptr;

    virtual void cmdRetrieve_Click() = 0; // the query
    void cmdCancel_Click();               // forgets the query (SearchSql) and closes

    // The flags of the small fixed search windows.
    static constexpr Qt::WindowFlags ToolWindow =
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

protected:
    // A modal window of that object name and size (in twips).
    SearchWindow(const char *name, Qt::WindowFlags flags, int widthTwips, int heightTwips, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    // Readies the criteria for a new search: run at the first showing.
    virtual void Form_Activate() = 0;

    // The rules of the window's entry boxes (CriterionBoxes.h).
    CriterionBoxes *boxes() const { return m_boxes; }
    // Connects the query and close buttons to their commands.
    void connectCommands();
    // The command column: each row's buttons side by side (a lone button
    // takes the whole row; a null leaves its place empty), then `caption`
    // over the status line, then the free space.
    QGridLayout *commandColumn(std::initializer_list<std::initializer_list<QWidget *>> rows, QWidget *caption);
    // The window's layout: the criteria beside the command column, the
    // results below. A window inserts its own rows above or between.
    QVBoxLayout *arrange(QWidget *criteria, QLayout *commands, QWidget *results);
    // Empties the boxes, clears the criterion flags and the status line.
    void clearCriteria(std::initializer_list<QLineEdit *> boxes, std::initializer_list<QCheckBox *> flags = {});

private:
    CriterionBoxes *m_boxes = nullptr;
    bool m_activated = false;
};
