#pragma once
// The main window. For now only the frame that the start shows after the
// splash; its menus, tool bar, panels and start-up follow.

#include <QMainWindow>

class frmTavrin : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmTavrin(QWidget *parent = nullptr);

private:
    void SetCaptions();
};
