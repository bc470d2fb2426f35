/*
 * Watches registered entry boxes through one event filter, which colours them, rewrites or refuses
 * typed characters and keeps each box's flag in step with its content. In the other direction, a
 * click on the flag focuses or empties the box.
 */
#include "CriterionBoxes.h"

#include "SearchRules.h"
#include "TextRoutines.h"
#include "VisualRoutines.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

void CriterionBoxes::add(QLineEdit *box, QCheckBox *flag, Keys keys, bool dateBox, bool focusColours)
{
    m_boxes.insert(box, Entry{flag, keys, dateBox, focusColours});
    box->installEventFilter(this);
    if (!flag)
        return;
    // clicked is not emitted by setChecked(), so the flag changes made in eventFilter do not come
    // back here and move the focus or clear the box.
    QObject::connect(flag, &QCheckBox::clicked, box, [box](bool set) {
        if (set)
            box->setFocus();
        else
            box->clear(); // a date box shows its place holders again
    });
}

bool CriterionBoxes::isEmptyBox(const QLineEdit *box, bool dateBox)
{
    // A masked date box shows its place holders as text, so it is compared with the empty mask
    // instead of with "".
    return dateBox ? MaskedText(box) == EmptyDateMask : box->text().trimmed().isEmpty();
}

bool CriterionBoxes::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const auto found = box ? m_boxes.constFind(box) : m_boxes.constEnd();
    if (found == m_boxes.constEnd())
        return false;
    const Entry &entry = found.value();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (entry.focusColours)
            SetFocusColors(box);
        if (entry.flag)
            entry.flag->setChecked(true);
        break;
    case QEvent::FocusOut:
        if (entry.focusColours)
            ResetFocusColors(box);
        if (entry.flag && isEmptyBox(box, entry.dateBox))
            entry.flag->setChecked(false);
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            break; // movement and editing keys pass
        // A result of 0 means the key is refused; returning true swallows the event before the box
        // sees it.
        if (entry.keys == NumericKeys && FilterNumericKey(text.at(0).unicode()) == 0)
            return true;
        const QString upper = text.toUpper();
        if (upper != text) {
            // The box must not also handle the original key, or the letter would appear twice, so
            // the event ends here. Text that upper-casing leaves unchanged takes the normal path.
            box->insert(upper); // keeps the box's length limit and mask
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
