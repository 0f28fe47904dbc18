/*
 * Builds the application object first, since widgets need it, then runs the event loop.
 */
#include "tform1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/knight5.ico")));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
