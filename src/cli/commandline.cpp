#include "commandline.h"

#include "consolewindow.h"
#include "engine/board.h"
#include "qttranslation.h"
#include "run/allmoves.h"
#include "run/searchrun.h"
#include "system/system.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace knight {

namespace {

constexpr char Description[] =
    "Все обходы доски 5x5 конём из заданного начального поля.\n"
    "Без параметров открывает окно программы. С параметром --square ищет без окна:\n"
    "пишет отчёт knight5<поле>pr.htm в текущий каталог и выводит строки списка\n"
    "решений, те же, что показывает окно.\n"
    "Код завершения: 0 — готово; 1 — ошибка в командной строке; 2 — ошибка файла\n"
    "или файл всех ходов уже существует.";

// Writes all of `text` to standard output and makes sure it got there; an errno value when not.
int WriteOutput(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

void PrintError(const std::string& message) {
    std::fflush(stdout); // what was printed before the error comes before it
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toUtf8().constData(),
                 message.c_str());
}

} // namespace

int RunCommandLine(int argc, char* argv[]) {
    PrepareStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knight5"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KNIGHT5_VERSION));
    InstallQtTranslation(); // the parser's own words: "Параметры:", "Показать справку..."

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption squareOption(
        {QStringLiteral("s"), QStringLiteral("square")},
        QStringLiteral("Начальное поле: буква от a до e и цифра от 1 до 5, например a1."),
        QStringLiteral("поле"));
    const QCommandLineOption exportOption(
        {QStringLiteral("e"), QStringLiteral("export")},
        QStringLiteral("Записать также все ходы в файл knight5<поле>pr_all; существующий файл "
                       "не перезаписывается."));
    parser.addOptions({squareOption, exportOption});
    // The parser's own process() would print help and errors through the local 8-bit encoding,
    // on Windows in a message box when there is no console, and end the process unchecked; the
    // program prints them itself, as UTF-8, and tells when standard output takes nothing.
    if (!parser.parse(QCoreApplication::arguments())) {
        PrintError(parser.errorText().toStdString());
        return ExitUsage;
    }
    // --help-all would add Qt's options for QML debugging, which this program has nothing of.
    const bool help =
        parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
    if (help || parser.isSet(QStringLiteral("version"))) {
        const QString text = help ? parser.helpText()
                                  : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        if (const int error = WriteOutput(text.toStdString())) {
            PrintError(std::string("Не удалось записать стандартный вывод: ") +
                       std::strerror(error));
            return ExitFile;
        }
        return ExitDone;
    }

    if (!parser.positionalArguments().isEmpty()) {
        PrintError("Лишний аргумент «" + parser.positionalArguments().first().toStdString() +
                   "». Начальное поле задаётся так: --square a1.");
        return ExitUsage;
    }
    if (!parser.isSet(squareOption)) {
        PrintError("Не задано начальное поле. Задайте его так: --square a1.");
        return ExitUsage;
    }
    const std::string square = parser.value(squareOption).toStdString();
    if (!ParseStartSquare(square)) {
        PrintError(StartSquareError(square).what());
        return ExitUsage;
    }

    // A taken name is found before the search, so that a refused export writes nothing at all,
    // not even the report.
    const bool exporting = parser.isSet(exportOption);
    const std::string allMovesName = "knight" + std::to_string(BoardSize) + square + "pr_all";
    if (exporting && EntryExists(allMovesName)) {
        PrintError("Файл " + allMovesName + " уже существует");
        return ExitFile;
    }

    ConsoleWindow window(square, stdout);
    try {
        RunSearch(window);
        if (exporting)
            WriteAllMoves(window);
    } catch (const std::exception& e) {
        PrintError(e.what());
        return ExitFile;
    }
    // Button1 tells how the export went, as in the window: a name taken while the search ran is
    // refused there. Success goes untold, so that standard output is the results list alone.
    if (exporting && window.Button1Caption() != "Ходы выведены в файл " + allMovesName) {
        PrintError(window.Button1Caption());
        return ExitFile;
    }
    const int flushError = std::fflush(stdout) != 0 ? errno : 0;
    if (const int error = window.WriteError() != 0 ? window.WriteError() : flushError) {
        PrintError(std::string("Не удалось записать стандартный вывод: ") + std::strerror(error));
        return ExitFile;
    }
    return ExitDone;
}

} // namespace knight
