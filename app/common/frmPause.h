#pragma once
// The wait box: a borderless notice shown, without waiting, while the
// database routines create or upgrade databases. Its label reads text 284
// ("One Moment.....Please") until the caller sets its own text.

#include <QDialog>

class QLabel;

class frmPause : public QDialog
{
    Q_OBJECT
public:
    explicit frmPause(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
};

// Shows the wait box with a text for as long as it lives: the hourglass
// pointer, the box with `text`, shown and painted at once. Going out of
// scope (also by an exception) unloads the box and restores the pointer.
class WaitBox
{
public:
    explicit WaitBox(const QString &text);
    ~WaitBox();
    WaitBox(const WaitBox &) = delete;
    WaitBox &operator=(const WaitBox &) = delete;

    frmPause *window() const { return m_window; }

private:
    frmPause *m_window;
};
