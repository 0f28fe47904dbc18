// The least a QtCore program does: an application object and a line printed. The start-up
// benchmark's baseline for the command line's --version.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QCoreApplication::applicationName()));
    return 0;
}
