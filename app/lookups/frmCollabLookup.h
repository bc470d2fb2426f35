#pragma once
// The table window: one code table shown as a scrollable sheet (two title
// lines, notes with bullets, a grid of codes and descriptions, footnotes
// with bullets) from which the user picks a code for the entry screen. A
// click puts the row's code into the entry screen's value box; a
// double-click or Enter presses its OK button and closes the window. A
// range row ("001-988") asks for a value within its ends.
//
// The viewport Picture2 shows the content panel Picture1, which the scroll
// bars VScroll1 and HScroll1 move; RearrangeControls lays the sheet out on
// every resize. Positions on the panel are pixels; the design's twips are
// turned into pixels at 15 twips to a pixel.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QTableWidget;

class frmCollabLookup : public QWidget
{
    Q_OBJECT
public:
    // A surgery table: code rows, its title, notes (bold) and footnotes.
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
    // A schema table as the staging library serves it: a grid of
    // `columns` columns of which `descriptionColumn` holds descriptions,
    // cells[r][c] for table row r + 1 (empty where the library gave none).
    struct SchemaSheet {
        QString title;    // lblSchema
        QString subtitle; // lblTable
        int columns = 0;
        int descriptionColumn = 0;
        QList<QStringList> cells;
        QList<bool> described; // the library delivered row r + 1's description
        QStringList notes;
        QStringList footnotes;
    };

    explicit frmCollabLookup(QWidget *owner = nullptr);
    // Fills the window with a surgery table and shows it; notes and
    // footnotes form one list above the grid.
    void showSheet(const Sheet &sheet);
    // Fills the window with a schema table and shows it: notes with bullets
    // above the grid, footnotes with bullets below it. A second fill
    // replaces what the first made.
    void showSchemaSheet(const SchemaSheet &sheet);
    void RearrangeControls();

    QTableWidget *grid() const { return MSFlexGrid1; }
    QList<QLabel *> noteLabels() const { return m_sheetLabels; } // lblNote(1), lblNote(2), ... of a surgery table
    QList<QLabel *> notes() const { return lblNote; }            // lblNote(0), ... of a schema table
    QList<QLabel *> footnotes() const { return lblFootnote; }
    QList<QLabel *> bullets() const { return picBullets; }
    QWidget *panel() const { return Picture1; }
    QWidget *viewport() const { return Picture2; }
    QScrollBar *verticalBar() const { return VScroll1; }
    QScrollBar *horizontalBar() const { return HScroll1; }

    // Numbers of notes and footnotes of the last schema fill.
    qint16 m_iNotes = 0;
    qint16 m_iFootnotes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearSheet();
    QLabel *noteLabel(QList<QLabel *> &array, const QString &base, int index);
    QLabel *bullet(int index);
    void setGridColumns(int columns, int descriptionColumn, int descriptionTwips);
    void setRowText(int row, int column, const QString &description);
    void placeGrid(int belowTop);
    void finishFill();
    // The row's code into the value box, or a range answered; true when
    // that already accepted the pick.
    bool pick(int row);
    void accept();

    QWidget *Picture2;
    QWidget *Picture1;
    QScrollBar *VScroll1;
    QScrollBar *HScroll1;
    QPlainTextEdit *Text1;
    QLabel *lblSchema;
    QLabel *lblTable;
    QTableWidget *MSFlexGrid1;
    QList<QLabel *> lblNote;
    QList<QLabel *> lblFootnote;
    QList<QLabel *> picBullets;
    QList<QLabel *> m_sheetLabels; // lblNote(1), ... holding a surgery table's notes and footnotes
    int m_itemNo = 0;   // the entry field the sheet was opened for
    bool m_accepted = false;
    bool m_refused = false; // the last pick's code cannot go into the field
};
