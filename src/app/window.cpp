#include "window.h"

#include "companions.h"
#include "fonts.h"
#include "qttranslation.h"
#include "system/system.h"
#include "tform1.h"

#include <QApplication>
#include <QIcon>

namespace knight {

int RunWindow(int argc, char* argv[]) {
    // A file-size limit then makes a save or an export fail with a message, not kill the program.
    ReportFileSizeLimitAsError();
    QApplication app(argc, argv);
    // The settings (where the windows beside the main one were left) are kept under these.
    QCoreApplication::setOrganizationName(QStringLiteral("knight5"));
    QCoreApplication::setApplicationName(QStringLiteral("knight5"));
    InstallQtTranslation();    // key names, dialog buttons and the file dialog in Russian
    fonts::LoadShippedFonts(); // where a package carries them beside the program, as on Windows
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/knight5.ico")));
    // Ties the window to its menu entry where the desktop asks by that name (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knight5"));
    TForm1 Form1;
    Wire(Form1);
    Form1.show();
    return QApplication::exec();
}

} // namespace knight
