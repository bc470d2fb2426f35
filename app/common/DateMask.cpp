#include "DateMask.h"

#include "MlStringModule.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

const QString EmptyDateMask = QStringLiteral("__/__/____");

namespace {

class FirstBlankOnClick : public QObject
{
public:
    static constexpr const char *Name = "FirstBlankOnClick";
    explicit FirstBlankOnClick(QLineEdit *box) : QObject(box)
    {
        setObjectName(QLatin1String(Name));
        box->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the release: the press has put the cursor where it landed.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            moveToFirstBlank(static_cast<QLineEdit *>(watched));
        return false;
    }

private:
    static void moveToFirstBlank(QLineEdit *box)
    {
        if (box->inputMask().isEmpty() || box->hasSelectedText())
            return;
        const int blank = box->displayText().indexOf(QLatin1Char('_'));
        if (blank >= 0 && box->cursorPosition() > blank)
            box->setCursorPosition(blank);
    }
};

} // namespace

void StartTypingAtFirstBlank(QLineEdit *box)
{
    // Found by name: the class has no meta-object of its own to find it by.
    if (!box->findChild<QObject *>(QLatin1String(FirstBlankOnClick::Name), Qt::FindDirectChildrenOnly))
        new FirstBlankOnClick(box);
}

void SetDateInputMask(QLineEdit *box, DatePlaces places)
{
    StartTypingAtFirstBlank(box);
    // The stored mask's "#" is a digit place; Qt spells a required digit
    // "9" and one that may stay blank "0".
    QString mask = TextByNumber(1801);
    mask.replace(QLatin1Char('#'), places == DatePlaces::DigitOnly ? QLatin1Char('9') : QLatin1Char('0'));
    box->setInputMask(mask + QStringLiteral(";_"));
}

QString MaskedText(const QLineEdit *box)
{
    return box->displayText();
}
