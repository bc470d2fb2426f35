/*
 * Filters key presses before the entry box sees them: returning true swallows a key, false lets
 * the box handle it. One filter replaces letters by their upper case, the other drops characters
 * for which FilterNumericKey gives 0.
 */
#include "KeyPreview.h"

#include "TextRoutines.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class UpperCaseFilter : public QObject
{
public:
    UpperCaseFilter(QLineEdit *box, Blanks blanks) : QObject(box), m_box(box), m_blanks(blanks) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without a printable character, such as the arrows and Backspace, go through
        // unchanged.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        if (m_blanks == Blanks::Dropped && key->key() == Qt::Key_Space)
            return true;
        const QString upper = text.toUpper();
        // Digits and capitals need no change, so the box takes them itself.
        if (upper == text)
            return false;
        // The capital goes in at the cursor and the typed key is swallowed; passing it on would
        // add the small letter too.
        m_box->insert(upper); // keeps the box's length limit
        return true;
    }

private:
    QLineEdit *m_box;
    Blanks m_blanks;
};

class NumberKeysFilter : public QObject
{
public:
    explicit NumberKeysFilter(QLineEdit *box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() != 1 || !text.at(0).isPrint())
            return false; // editing and moving keys pass
        return FilterNumericKey(text.at(0).unicode()) == 0;
    }

private:
    QLineEdit *m_box;
};

} // namespace

void TypeNumberKeys(QLineEdit *box)
{
    box->installEventFilter(new NumberKeysFilter(box));
}

void TypeUpperCase(QLineEdit *box, Blanks blanks)
{
    box->installEventFilter(new UpperCaseFilter(box, blanks));
}
