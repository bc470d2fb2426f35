/*
 * Paints the toolbar pictures in code and hands them out by button name. ToolbarIcon looks the
 * name up in a table of function pointers and runs the painter it finds there; that painter passes
 * a lambda to drawn, which sets up the canvas and pen, lets the lambda paint and wraps the result
 * in a QIcon. The page, arrow and tray shapes are shared between pictures. Nothing is cached, so a
 * repeated request paints again, and since QPixmap is used, the GUI application object must exist
 * before the first request.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Every picture is drawn on a 32 by 32 grid and scaled by the icon.
constexpr int Grid = 32;
const QColor Outline(40, 40, 40);
const QColor Paper(255, 255, 255);

// Runs draw at once, while pixmap and painter are alive, so a callback must not keep the painter
// reference. It starts with a 2 unit Outline pen and no brush; whatever it sets on the painter
// ends with this picture.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(Grid, Grid);
    // A new QPixmap has undefined contents; without the fill, stray pixels could show around the
    // picture.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Outline, 2));
    draw(p);
    return QIcon(pixmap);
}

// Draws with the caller's current pen and leaves the brush set to Paper. The fold is a third of
// the width: for the rectangle at (6, 3) sized 20 by 26 it is about 6.67, so the cut runs from
// (19.33, 3) to (26, 9.67).
void page(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const qreal fold = r.width() / 3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// The up shape is the down shape mirrored about y = 12: the tip moves from (16, 22) to (16, 2).
// Either way the arrow reaches y = 22, below the tray's top edge at 20, which is why the tray is
// drawn first.
void arrow(QPainter &p, bool down, const QColor &colour)
{
    QPolygonF shape;
    if (down)
        shape << QPointF(12, 2) << QPointF(20, 2) << QPointF(20, 12) << QPointF(26, 12) << QPointF(16, 22)
              << QPointF(6, 12) << QPointF(12, 12);
    else
        shape << QPointF(12, 22) << QPointF(20, 22) << QPointF(20, 12) << QPointF(26, 12) << QPointF(16, 2)
              << QPointF(6, 12) << QPointF(12, 12);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

void tray(QPainter &p)
{
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3, 20, 26, 9));
}

QIcon newIcon()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(6, 3, 20, 26));
        // Set after page so that its outline keeps the thinner pen; the three strokes cross at
        // (26, 22).
        p.setPen(QPen(QColor(230, 170, 0), 3));
        p.drawLine(QPointF(22, 18), QPointF(30, 26));
        p.drawLine(QPointF(30, 18), QPointF(22, 26));
        p.drawLine(QPointF(26, 16), QPointF(26, 28));
    });
}

QIcon openIcon()
{
    return drawn([](QPainter &p) {
        p.setBrush(QColor(220, 180, 60));
        p.drawRect(QRectF(3, 8, 24, 19));
        p.drawRect(QRectF(3, 5, 10, 4));
        QPolygonF flap;
        flap << QPointF(8, 14) << QPointF(30, 14) << QPointF(26, 27) << QPointF(3, 27);
        p.setBrush(QColor(250, 215, 100));
        p.drawPolygon(flap);
    });
}

QIcon saveIcon()
{
    return drawn([](QPainter &p) {
        p.setBrush(QColor(40, 80, 170));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(8, 18, 16, 10));
    });
}

QIcon printIcon()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(9, 2, 14, 12));
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 20, 14, 10));
    });
}

QIcon copyIcon()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(3, 2, 16, 21));
        // Has to come last: its fill hides the first page where they overlap, x 13 to 19 and y 9
        // to 23.
        page(p, QRectF(13, 9, 16, 21));
    });
}

QIcon editsIcon()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(5, 3, 20, 26));
        p.setPen(QPen(QColor(0, 150, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << QPointF(9, 17) << QPointF(15, 23) << QPointF(28, 8));
    });
}

QIcon registryQueryIcon()
{
    return drawn([](QPainter &p) {
        page(p, QRectF(3, 3, 18, 24));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(13, 11, 12, 12));
        p.setPen(QPen(Outline, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 21), QPointF(29, 28));
    });
}

QIcon doctorQueryIcon()
{
    return drawn([](QPainter &p) {
        p.setBrush(Paper);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        // Without a pen the two bars, both centred on (16, 16), merge into one cross with no
        // outline through the middle.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 20, 20));
        p.drawRect(QRectF(13, 8, 6, 16));
        p.drawRect(QRectF(8, 13, 16, 6));
    });
}

QIcon importIcon()
{
    return drawn([](QPainter &p) {
        tray(p);
        arrow(p, true, QColor(0, 160, 0));
    });
}

QIcon exportIcon()
{
    return drawn([](QPainter &p) {
        tray(p);
        arrow(p, false, QColor(30, 90, 200));
    });
}

QIcon helpIcon()
{
    return drawn([](QPainter &p) {
        p.setBrush(QColor(30, 90, 200));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont font = p.font();
        font.setBold(true);
        // A pixel size keeps the glyph in proportion to the grid whatever the screen's DPI.
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(Paper);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    });
}

} // namespace

QIcon ToolbarIcon(const QString &buttonName)
{
    // Holds functions, not icons, so only the requested picture is painted. The names must equal
    // the buttons' object names exactly, case included.
    static const QList<QPair<QString, QIcon (*)()>> pictures = {
        {QStringLiteral("cmdNewAbs"), newIcon},          {QStringLiteral("cmdOpenAbs"), openIcon},
        {QStringLiteral("cmdSaveAbs"), saveIcon},        {QStringLiteral("cmdAbsPrint"), printIcon},
        {QStringLiteral("cmdAbsCopy"), copyIcon},        {QStringLiteral("cmdEdits"), editsIcon},
        {QStringLiteral("cmdRegQuery"), registryQueryIcon}, {QStringLiteral("cmdDocQuery"), doctorQueryIcon},
        {QStringLiteral("cmdImport"), importIcon},       {QStringLiteral("cmdExport"), exportIcon},
        {QStringLiteral("cmdAbsHelp"), helpIcon},
    };
    for (const auto &entry : pictures)
        if (entry.first == buttonName)
            return entry.second();
    return QIcon();
}
