// Entry point: finds the program folder (the folder of the executable) and starts the program.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Tavrimo"));
    placeholder.setWindowTitle(QStringLiteral("Tavrimo"));
    placeholder.resize(480, 320);
    placeholder.show();
    return QApplication::exec();
}
