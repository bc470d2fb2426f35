#pragma once
// The pause before a wrong password is answered: 1, 2, 4 and then 8 seconds
// for each further wrong password of one window, so that guessing by hand or
// by script gets slow. Typing meanwhile is held back until the
// answer; the window keeps repainting.

class QWidget;

class PasswordPause
{
public:
    // Waits before the answer to the next wrong password.
    void wrongPassword(QWidget *window);
    // A right password starts the pauses from one second again.
    void reset() { m_failures = 0; }
    int failures() const { return m_failures; }

    // The length of a second in milliseconds: tests set 0.
    static void setSecondMs(int ms);

private:
    int m_failures = 0;
};
