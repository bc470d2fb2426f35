/*
 * Builds the splash window and closes it. The timer, a released key and a click on a label all end
 * in Unload, which accepts the dialog. showEvent starts the timer, so the 5 seconds count from
 * showing and not from construction.
 */
#include "frmBeta.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, double pointSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 255));
    label->setPalette(p);
    label->installEventFilter(parent);
    return label;
}

} // namespace

frmBeta::frmBeta(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmBeta"));
    setFixedSize(Twips(7140), Twips(1545));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(p);
    setAutoFillBackground(true);

    Label1 = makeLabel(this, "Label1", TwipsRect(0, 0, 7215, 975), 48);
    Label2 = makeLabel(this, "Label2", TwipsRect(0, 1080, 7095, 375), 15.75);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmBeta::Unload);

    // Fills both labels first, and the statements below then overwrite them; called later, it
    // would put texts 2 and 1 back in place of the name and version.
    SetCaptions();
    Label1->setText(QStringLiteral("Tavrin"));
    // Text 123 ends in a blank already: the line reads "Version", two blanks, the version.
    Label2->setText(TextByNumber(123) + QLatin1Char(' ') + AppVersion);
    CentreOnScreen(this);
}

void frmBeta::SetCaptions()
{
    Label1->setText(TextByNumber(2));
    Label2->setText(TextByNumber(1));
}

void frmBeta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as on restoring a minimised window;
    // they must not restart the countdown.
    if (!event->spontaneous())
        Timer1->start();
}

void frmBeta::keyReleaseEvent(QKeyEvent *event)
{
    QDialog::keyReleaseEvent(event);
    Unload();
}

bool frmBeta::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Label1 || watched == Label2) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The label keeps the mouse while the button is down, so a release can arrive from outside
        // it; only one inside counts as a click.
        if (static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
            Unload();
    }
    return QDialog::eventFilter(watched, event);
}

void frmBeta::Unload()
{
    // Stopped so that a pending timeout cannot accept the dialog a second time.
    Timer1->stop();
    accept();
}
