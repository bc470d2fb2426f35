/*
 * Stands in for the real boxes by installing itself on construction, then answering from two
 * queues, one for messages and one for inputs. Each box is recorded first, then passed to onShow,
 * and only then answered.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
{
    installMessageSeam(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // Puts the widget boxes back, whatever was installed before this object.
    installMessageSeam(nullptr);
}

ScriptedMessages &ScriptedMessages::answer(MsgAnswer a)
{
    m_answers.enqueue(a);
    return *this;
}

ScriptedMessages &ScriptedMessages::input(const QString &text, bool ok)
{
    m_inputs.enqueue({text, ok});
    return *this;
}

int ScriptedMessages::unscriptedCount() const
{
    int n = 0;
    for (const Shown &s : m_shown)
        n += s.scripted ? 0 : 1;
    return n;
}

void ScriptedMessages::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
}

MsgAnswer ScriptedMessages::showMessage(const MessageRequest &r)
{
    // Whether a box counts as scripted is settled before onShow runs. An answer queued inside
    // onShow is still used for this box, but the record says unscripted.
    Shown s{r.text, r.title, r.style, false, !m_answers.isEmpty()};
    m_shown << s;
    if (onShow)
        onShow(s);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    switch (r.buttons()) {
    case MsgStyle::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgStyle::YesNo:
    case MsgStyle::YesNoCancel: return MsgAnswer::Yes;
    case MsgStyle::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::OK;
    }
}

bool ScriptedMessages::showInput(const InputRequest &r, QString &text)
{
    Shown s{r.prompt, r.title, 0, true, !m_inputs.isEmpty()};
    m_shown << s;
    if (onShow)
        onShow(s);
    if (m_inputs.isEmpty()) {
        text = r.defaultText;
        return true;
    }
    const auto next = m_inputs.dequeue();
    // A scripted cancel gives an empty text, even if one was queued with it.
    text = next.second ? next.first : QString();
    return next.second;
}
