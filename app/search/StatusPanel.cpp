/*
 * Paints a framed panel that shows either a percentage, with an optional bar behind it, or a line
 * of text. The setters store their value and repaint at once instead of queuing an update, so
 * progress is visible even while a long loop keeps the event loop from running.
 */
#include "StatusPanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

StatusPanel::StatusPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlStatus"));
    setMinimumHeight(22);
}

void StatusPanel::setPercent(int percent)
{
    // The limits keep the bar inside the panel.
    m_percent = qBound(0, percent, 100);
    repaint();
}

void StatusPanel::showPercent(bool on)
{
    m_showPercent = on;
    repaint();
}

void StatusPanel::setFill(bool on)
{
    m_fill = on;
    repaint();
}

void StatusPanel::setText(const QString &text)
{
    m_text = text;
    repaint();
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inside, palette().base());
    if (m_showPercent && m_fill) {
        QRect done = inside;
        // Whole-number arithmetic rounds down: 298 pixels at 33 percent give 98.
        done.setWidth(inside.width() * m_percent / 100);
        painter.fillRect(done, palette().highlight());
    }
    painter.setPen(palette().text().color());
    painter.drawText(inside, Qt::AlignCenter, m_showPercent ? QStringLiteral("%1%").arg(m_percent) : m_text);
    painter.setPen(palette().mid().color());
    // drawRect with a thin pen reaches one pixel past the given width and height, hence the
    // smaller rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
