/*
 * Keeps at most one floating text window for the program: EditInfoWindow makes it on demand,
 * LoadedEditInfoWindow only looks, and both go through the pointer held in loaded().
 */
#include "frmEditInfo.h"

#include "MlStringModule.h"
#include "WindowGeometry.h"

#include <QFontDatabase>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPointer<frmEditInfo> &loaded()
{
    // A QPointer turns null when its widget is deleted, so a later call makes a new window instead
    // of handing out a dangling reference.
    static QPointer<frmEditInfo> window;
    return window;
}

} // namespace

frmEditInfo::frmEditInfo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEditInfo"));
    setWindowTitle(TextByNumber(218));
    txtInfo = new QTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setAcceptRichText(false);
    // Without wrapping, text lined up in columns by the fixed-pitch font stays aligned; long lines
    // scroll sideways.
    txtInfo->setLineWrapMode(QTextEdit::NoWrap);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    txtInfo->setFont(fixed);
    txtInfo->setPlainText(TextByNumber(219));
    // The text fills the window's inside, whatever its size; the frame and
    // the title bar are outside it.
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(txtInfo);
    setGeometry(TwipsRect(165, 1425, 8130, 5265));
}

frmEditInfo &EditInfoWindow()
{
    if (!loaded())
        loaded() = new frmEditInfo;
    return *loaded();
}

frmEditInfo *LoadedEditInfoWindow()
{
    // Null before the first use and again after the window is deleted.
    return loaded();
}
