#include "MlStringModule.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TextLanguage = 1033;
    InitTextTable();
    QMainWindow window;
    window.setObjectName("frmTavrin");
    window.setWindowTitle(TextByNumber(2));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
