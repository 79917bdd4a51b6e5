// Program entry: the application object and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("rudevi - example.SCH");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
