#include "cli/commandline.h"
#include "companions.h"
#include "fonts.h"
#include "qttranslation.h"
#include "system/system.h"
#include "tform1.h"
#include "windowcheck.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    // Any argument asks for the search without a window. That is settled before any application
    // object exists: a QApplication would need a display even to print the help.
    if (argc > 1)
        return knight::RunCommandLine(argc, argv);
    if (!knight::WindowCanOpen())
        return knight::ExitUsage;

    // A file-size limit then makes a save or an export fail with a message, not kill the program.
    knight::ReportFileSizeLimitAsError();
    QApplication app(argc, argv);
    // The settings (where the windows beside the main one were left) are kept under these.
    QCoreApplication::setOrganizationName(QStringLiteral("knight5"));
    QCoreApplication::setApplicationName(QStringLiteral("knight5"));
    knight::InstallQtTranslation(); // key names, dialog buttons and the file dialog in Russian
    fonts::LoadShippedFonts(); // where a package carries them beside the program, as on Windows
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/knight5.ico")));
    // Ties the window to its menu entry where the desktop asks by that name (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knight5"));
    TForm1 Form1;
    Wire(Form1);
    Form1.show();
    return QApplication::exec();
}
