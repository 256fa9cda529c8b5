// Velmorina: the day book and documents of a fish-market commission agent.

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor_2020"));
    return 0;
}
