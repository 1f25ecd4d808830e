#include "platform/ui/QtPlatform.h"

#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers in files, macros and on the wire are always in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    vnk::InstallQtPlatform();
    QMainWindow window;
    window.setWindowTitle("VNK");
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
