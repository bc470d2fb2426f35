#pragma once
// The edit's description or correction help in a window of its own beside
// the entry window: a copy of the text at the time it was opened, in a
// fixed-pitch font, kept when another message is shown.

#include <QWidget>

class QTextEdit;

class frmEditInfo : public QWidget
{
    Q_OBJECT
public:
    explicit frmEditInfo(QWidget *parent = nullptr);
    QTextEdit *txtInfo = nullptr;
};

// The window, made at its first use and kept for the rest of the run.
frmEditInfo &EditInfoWindow();
// The window if it was made, else nullptr (tests).
frmEditInfo *LoadedEditInfoWindow();
