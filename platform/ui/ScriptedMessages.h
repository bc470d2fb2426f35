#pragma once
#include "MessageSeam.h"

#include <QList>
#include <QQueue>
#include <functional>

// A message seam for tests: answers from a script, records every box shown.
// Installed while it lives. A box with no scripted answer left gets the
// first button of its set (OK, Abort, Yes or Retry) and is recorded as
// unscripted, so a test can tell an unexpected question.
class ScriptedMessages : public MessageSeam
{
public:
    struct Shown {
        QString text;
        QString title;
        int style = 0;
        bool input = false;
        bool scripted = true;
        int buttons() const { return style & MsgStyle::ButtonsMask; }
        int icon() const { return style & MsgStyle::IconMask; }
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    ScriptedMessages &answer(MsgAnswer a);
    ScriptedMessages &input(const QString &text, bool ok = true);
    // Called for every box as it is shown (to act while a modal step waits).
    std::function<void(const Shown &)> onShow;

    const QList<Shown> &shown() const { return m_shown; }
    int unscriptedCount() const;
    void clear();

    MsgAnswer showMessage(const MessageRequest &request) override;
    bool showInput(const InputRequest &request, QString &text) override;

private:
    QQueue<MsgAnswer> m_answers;
    QQueue<QPair<QString, bool>> m_inputs;
    QList<Shown> m_shown;
};
