#pragma once
// The entry boxes of the search windows: every typed letter reaches a box
// in upper case, numeric boxes take only digits, "." and backspace, a box
// shows the focus colours while it has the focus, and a criterion's hidden
// flag follows its box (set when the box gains the focus, cleared when it is
// left empty; the flag set by the program moves the focus to its box,
// cleared it empties the box).

#include <QHash>
#include <QObject>

class QCheckBox;
class QLineEdit;

class CriterionBoxes : public QObject
{
public:
    explicit CriterionBoxes(QObject *parent) : QObject(parent) {}

    enum Keys { AnyKeys, NumericKeys };
    // flag may be null (a box without a criterion flag); a date box counts
    // as empty while it shows only its place holders.
    void add(QLineEdit *box, QCheckBox *flag, Keys keys = AnyKeys, bool dateBox = false, bool focusColours = true);

    // The box's trimmed text is empty (a date box: the empty mask).
    static bool isEmptyBox(const QLineEdit *box, bool dateBox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QCheckBox *flag = nullptr;
        Keys keys = AnyKeys;
        bool dateBox = false;
        bool focusColours = true;
    };
    QHash<QLineEdit *, Entry> m_boxes;
};
