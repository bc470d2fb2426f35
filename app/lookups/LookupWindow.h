#pragma once
// The docked pick-list window: a tall tool window at the right edge of the
// screen listing the codes of one code table (hidden help number, code,
// description). Typing in the search box selects the first row whose code or
// description begins with the text; the Search button lists the rows that
// hold every word typed; a header click sorts. The code of the current row
// follows into the entry screen's value box, and Enter or a double-click
// presses its OK button, so that every choice passes the one acceptance path.
// Closing only hides the window until the program exits.
//
// The four kinds (frmPSites, frmHistology2, frmHistology3, frmGridLookup)
// differ only in the settings of LookupKind.

#include "LookupRows.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

struct LookupKind {
    QString name;         // the window's object name
    int captionText = 0;  // its caption by number; 0: the current field's description
    int listWidth = 4455; // twips
    int descriptionWidth = 3000;
    int codeChars = 0;    // characters of the code handed on and searched; 0: whole
    bool genericSort = true;      // numbers by value, else case-sensitive text
    bool resizeRowsAfterSort = false;
    bool searchButton = true;     // the word search over the current item's table
    bool helpTopic = true;        // the list's help topic follows the selected row
    bool rowToolTip = false;      // the description of the row under the pointer
};

class LookupWindow : public QWidget
{
    Q_OBJECT
public:
    LookupWindow(const LookupKind &kind, QWidget *owner);

    const LookupKind &kind() const { return m_kind; }
    // The code table (the tag of a generic window).
    QString tableName() const { return m_table; }
    void setTableName(const QString &table) { m_table = table; }

    // Replaces the rows (a fill keeps taller rows of an earlier fill).
    void fill(const QList<LookupRow> &rows);
    // The word search with the search box's text; "No matching items
    // found." leaves the list as it was.
    void SearchLookupCodes();
    void clearSearch();
    // Shown modeless beside the main window, the focus in the search box.
    void showLookup();

    int dataRows() const;
    int currentDataRow() const; // 1-based, 0 when none
    QString code(int row) const;
    QString description(int row) const;
    QString helpNumber(int row) const;

    static bool &sortedAscending(); // LookupSortedAscending: one toggle for all windows

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOnScreen();
    void incrementalSearch(const QString &text);
    void selectRow(int row, bool toTop = false); // 1-based
    void followRow(int row);
    void sortBy(int column);
    void clearArrows();
    void setRowHeights(const QList<LookupRow> &rows, bool growOnly);
    int lineCount(const QString &text) const;
    void pressOk();

    LookupKind m_kind;
    QString m_table;
    QPushButton *m_search;
    QLineEdit *m_text;
    QTableWidget *m_list;
    QPlainTextEdit *m_measure;
    bool m_activatedByShow = false;
};

// The three single windows and the generic one.
LookupKind PSitesKind();
LookupKind Histology2Kind();
LookupKind Histology3Kind();
LookupKind GridLookupKind();
