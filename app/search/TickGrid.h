#pragma once
// The result grid of the delete search: 18 columns, the first holding a
// tick picture, centred, that says whether the row's abstract is to be
// deleted. A click on a row's first cell flips its tick; a click on the
// first heading flips every row by itself (a mixed grid is inverted).

#include <QPixmap>
#include <QTableWidget>

class TickGrid : public QTableWidget
{
public:
    explicit TickGrid(QWidget *parent = nullptr);

    // picChecked and picunChecked.
    const QPixmap &tickedPicture() const { return m_ticked; }
    const QPixmap &untickedPicture() const { return m_unticked; }

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void flip(int row);
    void flipAll();
    // Every cell empty, the headings too, no picture; the rows stay.
    void clearCells();

private:
    QPixmap m_ticked;
    QPixmap m_unticked;
};
