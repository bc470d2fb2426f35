/*
 * Shows message and input boxes through a seam that can be swapped at run time. MsgBox and
 * InputBox pack their arguments into a request and pass it to the installed seam, or to the Qt
 * widget form when none is installed. The widget form splits the style number into buttons, icon
 * and default button, and turns the pressed Qt button back into an answer.
 */
#include "MessageSeam.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class WidgetMessages : public MessageSeam
{
public:
    MsgAnswer showMessage(const MessageRequest &r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title.isEmpty() ? QApplication::applicationName() : r.title);
        box.setText(r.text);
        switch (r.icon()) {
        case MsgStyle::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgStyle::Question: box.setIcon(QMessageBox::Question); break;
        case MsgStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgStyle::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        // Pairs each Qt button with its answer. The order within a set matters, because the
        // default button is picked by index.
        struct B { QMessageBox::StandardButton button; MsgAnswer answer; };
        QList<B> set;
        switch (r.buttons()) {
        case MsgStyle::OKCancel: set = {{QMessageBox::Ok, MsgAnswer::OK}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        case MsgStyle::AbortRetryIgnore: set = {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Ignore, MsgAnswer::Ignore}}; break;
        case MsgStyle::YesNoCancel: set = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        case MsgStyle::YesNo: set = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}}; break;
        case MsgStyle::RetryCancel: set = {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        default: set = {{QMessageBox::Ok, MsgAnswer::OK}}; break;
        }
        QMessageBox::StandardButtons buttons;
        for (const B &b : set)
            buttons |= b.button;
        box.setStandardButtons(buttons);
        // Style 292 is 4 + 32 + 256: Yes and No buttons, the question icon and index 256 >> 8 = 1,
        // so No is the default.
        const int defaultIndex = (r.style & MsgStyle::DefaultMask) >> 8;
        // An index past the set, such as a second default on an OK box, leaves the choice to Qt.
        if (defaultIndex < set.size())
            box.setDefaultButton(set[defaultIndex].button);
        const int pressed = box.exec();
        // exec returns the value of the standard button pressed, which the set maps back to an
        // answer.
        for (const B &b : set)
            if (b.button == pressed)
                return b.answer;
        // Closed with the window's close button: the cancel-like answer.
        return set.size() == 1 ? MsgAnswer::OK : (r.buttons() == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Cancel);
    }

    bool showInput(const InputRequest &r, QString &text) override
    {
        bool ok = false;
        text = QInputDialog::getText(QApplication::activeWindow(), r.title, r.prompt, QLineEdit::Normal,
                                     r.defaultText, &ok);
        if (!ok)
            text.clear();
        return ok;
    }
};

// Not owned, so a seam must be uninstalled before it is destroyed.
MessageSeam *installed = nullptr;

} // namespace

void installMessageSeam(MessageSeam *seam)
{
    installed = seam;
}

MessageSeam &messageSeam()
{
    static WidgetMessages widgets;
    return installed ? *installed : widgets;
}

MsgAnswer MsgBox(const QString &text, int style, const QString &title)
{
    // The request's fields run text, title, style, unlike this function's parameters.
    return messageSeam().showMessage({text, title, style});
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QString text;
    // The result is dropped, so a cancel and an OK on an empty field look the same to the caller.
    messageSeam().showInput({prompt, title, defaultText}, text);
    return text;
}
