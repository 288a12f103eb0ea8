// A small Qt Widgets program that shows text: one window with a menu bar of
// four menus and a line of text in its client area, shown.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(title)->addAction("Item");
    window.setCentralWidget(new QLabel("y = sin x"));
    window.resize(600, 450);
    window.show();
    return app.exec();
}
