#pragma once
// The table window: one code table shown as a sheet (title lines, notes, a
// grid of codes and descriptions, footnotes) from which the user picks a
// code for the entry screen. A click puts the row's code into the entry
// screen's value box; a double-click or Enter presses its OK button and
// closes the window.

#include <QWidget>

class QLabel;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

class frmCollabLookup : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        QString code;
        QString description;
    };
    struct Sheet {
        QString caption;
        QString schema; // lblSchema: the first title line
        QString title;  // lblTable
        QStringList notes;     // bold
        QStringList footnotes; // plain
        QList<Row> rows;
    };

    explicit frmCollabLookup(QWidget *owner = nullptr);
    // Fills the window with a sheet and selects the first row.
    void showSheet(const Sheet &sheet);

    QTableWidget *grid() const { return m_grid; }
    QList<QLabel *> noteLabels() const { return m_notes; } // lblNote(1), lblNote(2), ...

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(int row);
    void accept();

    QScrollArea *m_viewport;
    QWidget *m_panel;
    QVBoxLayout *m_layout;
    QLabel *m_schema;
    QLabel *m_table;
    QTableWidget *m_grid;
    QList<QLabel *> m_notes;
};
