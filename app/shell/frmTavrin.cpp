#include "frmTavrin.h"

#include "MlStringModule.h"

frmTavrin::frmTavrin(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmTavrin"));
    resize(1024, 720);
    SetCaptions();
}

void frmTavrin::SetCaptions()
{
    setWindowTitle(TextByNumber(2));
}
