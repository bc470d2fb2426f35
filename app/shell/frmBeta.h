#pragma once
// The splash window shown before the main window: the program's name and
// version. It closes itself after 5 seconds, or at once on a click on either
// label or a key released while it has the focus.

#include <QDialog>

class QLabel;
class QTimer;

class frmBeta : public QDialog
{
    Q_OBJECT
public:
    explicit frmBeta(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // the program's name
    QLabel *Label2 = nullptr; // "Version  <AppVersion>"
    QTimer *Timer1 = nullptr; // 5000 ms from the first show

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetCaptions();
    void Unload();
};
