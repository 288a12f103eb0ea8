// The smallest Qt Widgets program: one empty window, shown.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(600, 450);
    window.show();
    return app.exec();
}
