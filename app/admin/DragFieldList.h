#pragma once
// A list of the display fields window from which an entry is dragged with
// the left button while Shift alone is held, and onto which one is dropped.
// The window decides what a drop does (dropped).

#include <QListWidget>

#include <functional>

// The row a drop at height y (in the list's viewport) lands on: the first
// visible row plus y whole lines down, kept within 0 to count.
int DropRow(int firstVisibleRow, int y, int lineHeight, int count);

class DragFieldList : public QListWidget
{
public:
    explicit DragFieldList(QWidget *parent = nullptr);

    // Called for a drop of another list of the same window (or this one)
    // with the drop row.
    std::function<void(DragFieldList *source, DragFieldList *target, int row)> dropped;

    // The row a drop at height y lands on in this list.
    int dropRowAt(int y) const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DragFieldList *sourceOf(const QDropEvent *event) const;
};
