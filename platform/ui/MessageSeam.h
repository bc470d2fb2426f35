#pragma once
#include <QString>
#include <QWidget>

// Message and input boxes. Styles and answers keep the classic numeric
// values, so a style reads as "buttons + icon + default button".
namespace MsgStyle {
enum : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0x70;
constexpr int DefaultMask = 0xF00;
} // namespace MsgStyle

enum class MsgAnswer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title;
    int style = MsgStyle::OKOnly;
    int buttons() const { return style & MsgStyle::ButtonsMask; }
    int icon() const { return style & MsgStyle::IconMask; }
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// What shows the boxes. The program uses the widget form; tests install a
// scripted one (ScriptedMessages).
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    virtual MsgAnswer showMessage(const MessageRequest &request) = 0;
    // Returns false when the user cancelled; the text is then left empty.
    virtual bool showInput(const InputRequest &request, QString &text) = 0;
};

// Installs the seam used from now on (nullptr restores the widget boxes).
// The caller keeps ownership.
void installMessageSeam(MessageSeam *seam);
MessageSeam &messageSeam();

// Shows a message box; the answer is the button pressed.
MsgAnswer MsgBox(const QString &text, int style = MsgStyle::OKOnly, const QString &title = QString());
// Shows an input box; a cancel gives the empty text.
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
