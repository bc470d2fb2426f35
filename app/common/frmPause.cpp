/*
 * Builds the blue notice and ties its display to the lifetime of a WaitBox: the constructor sets
 * the pointer and paints the box, the destructor undoes both.
 */
#include "frmPause.h"

#include "MlStringModule.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QLabel>

frmPause::frmPause(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmPause"));
    // Twips rounds to whole pixels: 7005 gives 467 and 1515 gives 101. The fixed size is also the
    // minimum size, so CentreOnScreen can move the box but never shrinks it.
    setFixedSize(Twips(7005), Twips(1515));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(p);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, Twips(600), width(), Twips(375));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    font.setBold(true);
    Label1->setFont(font);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(lp);
    Label1->setText(TextByNumber(284));
    CentreOnScreen(this);
}

WaitBox::WaitBox(const QString &text)
    : m_window(new frmPause)
{
    SetHourglassPointer();
    m_window->Label1->setText(text);
    m_window->show();
    // Paints at once; the caller's work usually keeps the event loop from running, and the box
    // would otherwise stay blank.
    m_window->repaint();
}

WaitBox::~WaitBox()
{
    // Clears every override cursor, so when boxes are nested the end of the inner one also ends
    // the hourglass of the outer.
    SetDefaultPointer();
    delete m_window;
}
