#pragma once
// What the search windows share: named controls, the status label
// (white on teal), a criterion box with its label above and example line
// below, and the list whose heading click sorts it with one direction for
// the whole list.

#include <QString>
#include <QTreeWidget>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class QVBoxLayout;

template <class W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *StatusLabel(QWidget *parent);
QLabel *BoldLabel(const QString &text, QWidget *parent = nullptr);
// The bold centred title over a window, on a raised panel.
QLabel *TitleBanner(const QString &text, QWidget *parent);
// A named entry box, taking at most `maxLength` characters when above 0.
QLineEdit *EntryBox(QWidget *parent, const char *name, int maxLength = 0);
// A criterion's flag that the user never sees: its box sets and clears it.
QCheckBox *HiddenFlag(QWidget *parent, const char *name, const QString &caption = QString());
// The completion options "All", "complete only", "incomplete only", named
// optAll(0) to optAll(2), side by side in `row`; `clicked` runs at a click
// on any of them.
void MakeCompletionOptions(QRadioButton *(&options)[3], QWidget *parent, QBoxLayout *row,
                           const std::function<void()> &clicked);
QPushButton *Button(const QString &caption, const char *name, QWidget *parent);
// A column of label, box and example line (the example may be empty).
QVBoxLayout *BoxColumn(const QString &label, QWidget *box, const QString &example);
// The criteria of the abstract searches (the find and selected cases
// windows) in `frame`: the name over two columns, the medical record and
// the person id (PIDLabel); below, the abstract id (`ids`), the hospital
// over two columns and the birth date.
void LayOutAbstractCriteria(QWidget *frame, QLineEdit *name, const QString &nameExample, QLineEdit *medRec,
                            QLineEdit *personId, QWidget *ids, const QString &idsExample, QLineEdit *hosp,
                            QLineEdit *dob);

// A list view in report view. A click on a heading sorts by that column,
// and every click reverses the one direction of the list: the first click
// sorts in `firstClick` order. Rows compare by their shown text, or by a
// cell's sort key where it has one (a date shown in the language's order
// sorts by its stored YYYYMMDD form).
class SortingList : public QTreeWidget
{
public:
    static constexpr int SortKeyRole = Qt::UserRole + 1;
    // A row whose cells compare by their sort keys, by their texts where
    // they have none.
    class Row : public QTreeWidgetItem
    {
    public:
        using QTreeWidgetItem::QTreeWidgetItem;
        bool operator<(const QTreeWidgetItem &other) const override;
    };

    explicit SortingList(QWidget *parent = nullptr, Qt::SortOrder firstClick = Qt::AscendingOrder);
    // Removes every row and heading, then shows these headings with widths
    // as fractions of the list's own width.
    void setHeadings(const QStringList &headings, const QVector<double> &widths);
    void sortByColumn(int column); // ColumnClick
    // Widens a column that is narrower than what it shows (the fractions
    // were made for a smaller font).
    void fitNarrowColumns();
    Qt::SortOrder order() const { return m_order; }
    // Whether a heading was clicked since the list was made, and which.
    bool isSorted() const { return m_sorted; }
    int sortedColumn() const { return m_column; }
    // Sorts the rows again as the last click asked (new rows of a query).
    void resort();

private:
    Qt::SortOrder m_order = Qt::DescendingOrder;
    bool m_sorted = false;
    int m_column = 0;
};
