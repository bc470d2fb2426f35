#pragma once
// "Individual Edit Configuration": one row per edit of the loaded set, in
// the engine's order, with one column per option word (the set's options,
// suppressed, skip empty, skip failed, suppress warnings, no skips); a
// double click toggles an option, keeping every row one valid choice. OK
// turns each row back into the edit's option word in EditList.

#include <QDialog>

#include <array>

class EditGrid;
class QLabel;
class QPushButton;

class frmEdSetCnfg : public QDialog
{
    Q_OBJECT
public:
    explicit frmEdSetCnfg(QWidget *parent = nullptr);

    // The option columns' titles, each followed by its count of "Yes" cells.
    void refreshTitles();
    // A double click on the grid's current cell.
    void grdEdSet_DblClick();

    QLabel *pnlESRslt = nullptr;
    EditGrid *grdEdSet = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillFromEditList();
    void countOptions();
    bool isYes(int row, int col) const;
    void setYes(int row, int col, bool yes);
    void cmdOk_Click();

    static constexpr int OptionColumns = 7; // 0 the names, 1-6 the options
    std::array<QString, OptionColumns> m_titles;
    std::array<int, OptionColumns> m_counts{};
    bool m_filled = false;
};
