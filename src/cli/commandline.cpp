#include "commandline.h"

#include "consolewindow.h"
#include "qttranslation.h"
#include "run/allmoves.h"
#include "run/filenames.h"
#include "run/searchrun.h"
#include "run/showntext.h"
#include "system/system.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace knight {

namespace {

constexpr char Description[] =
    "Все обходы доски 5x5 конём из заданного начального поля.\n"
    "Без параметров открывает окно программы. С параметром --square ищет без окна:\n"
    "пишет отчёт knight5<поле>pr.htm в текущий каталог и выводит строки списка\n"
    "решений, те же, что показывает окно.\n"
    "Код завершения: 0 — готово; 1 — ошибка в командной строке; 2 — ошибка файла\n"
    "или файл всех ходов уже существует.";

// What --version prints after the name and the version, as GNU programs print it: who holds the
// copyright and under which licence (LICENSE).
constexpr char VersionNotice[] = "Copyright (C) 2026 the knight5 developers\n"
                                 "Лицензия MIT: <https://opensource.org/licenses/MIT>.\n"
                                 "Это свободное ПО: вы можете изменять и распространять его.\n"
                                 "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n";

// Writes all of `text` to standard output and makes sure it got there; an errno value when not.
int WriteOutput(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

// The most a message shows of an argument: one argument may be as long as the whole command line.
constexpr std::size_t ShownArgumentLimit = 40;

std::string Shown(const QString& argument) {
    return ShownText(argument.toStdString(), ShownArgumentLimit, Coding::Invisible);
}

// The most the help shows of the program's name as it was started: a path, often a long one.
constexpr std::size_t ShownProgramLimit = 240;

// The parser's complaint, with every name it did not know shown as ShownText shows it: it would
// put the names into its sentence as they are, terminal escapes and all.
std::string ParseErrorText(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText().toStdString();
    QStringList shown;
    for (const QString& name : unknown)
        shown << QString::fromStdString(Shown(name));
    const QString text =
        unknown.size() == 1
            ? QCommandLineParser::tr("Unknown option '%1'.").arg(shown.first())
            : QCommandLineParser::tr("Unknown options: %1.").arg(shown.join(QStringLiteral(", ")));
    return text.toStdString();
}

void PrintError(const std::string& message) {
    std::fflush(stdout); // what was printed before the error comes before it
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toUtf8().constData(),
                 message.c_str());
}

// A command line that the program cannot follow: what is wrong, and where to read how it goes.
int RefuseUsage(const std::string& message) {
    PrintError(message);
    PrintError("подробнее о параметрах — knight5 --help");
    return ExitUsage;
}

// Standard output is a file the run would write (`knight5 -s a1 > knight5a1pr.htm`): the report
// or the export and the results list would overwrite each other.
bool OutputIsWritten(const std::string& name) {
    if (!StandardOutputIs(name))
        return false;
    PrintError("стандартный вывод направлен в файл " + name +
               ", который программа пишет сама; направьте вывод в другой файл");
    return true;
}

// The exit status once everything else is done, by how standard output took what was written
// to it (`error`, an errno value or 0). A reader that went away ends the program as it would
// have ended a program that does not prepare for it, only later, with its files complete.
int OutputOutcome(int error) {
    if (error == 0)
        return ExitDone;
    if (IsBrokenPipe(error)) {
        EndAsBrokenPipe();
        return ExitFile;
    }
    PrintError("Не удалось записать стандартный вывод: " + ErrnoReason(error));
    return ExitFile;
}

} // namespace

int RunCommandLine(int argc, char* argv[]) {
    const int closedOutput = PrepareStandardStreams();
    // The help names the program as it was started, and the name may hold anything a file name
    // can: terminal escapes included.
    std::string shownProgram =
        argc > 0 ? ShownText(argv[0], ShownProgramLimit, Coding::Invisible) : std::string();
    std::vector<char*> arguments(argv, argv + argc);
    if (argc > 0)
        arguments[0] = shownProgram.data();
    arguments.push_back(nullptr);
    QCoreApplication app(argc, arguments.data());
    QCoreApplication::setApplicationName(QStringLiteral("knight5"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KNIGHT5_VERSION));
    InstallQtTranslation(); // the parser's own words: "Параметры:", "Показать справку..."

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    // Qt's own help option would bring --help-all along, which prints the same as --help here:
    // the program has none of Qt's extra options. The words are Qt's, from its translation.
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."));
    parser.addOption(helpOption);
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
    if (!parser.parse(QCoreApplication::arguments()))
        return RefuseUsage(ParseErrorText(parser));
    const bool help = parser.isSet(helpOption);
    if (help || parser.isSet(QStringLiteral("version"))) {
        const QString text = help ? parser.helpText()
                                  : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                        QCoreApplication::applicationVersion() + QLatin1Char('\n') +
                                        QString::fromUtf8(VersionNotice);
        const int error = closedOutput != 0 ? closedOutput : WriteOutput(text.toStdString());
        return OutputOutcome(error);
    }

    if (!parser.positionalArguments().isEmpty())
        return RefuseUsage("Лишний аргумент «" + Shown(parser.positionalArguments().first()) +
                           "». Начальное поле задаётся так: --square a1.");
    if (!parser.isSet(squareOption))
        return RefuseUsage("Не задано начальное поле. Задайте его так: --square a1.");
    const std::string square = parser.value(squareOption).toStdString();
    if (!ParseStartSquare(square))
        return RefuseUsage(StartSquareError(square).what());

    // A taken name is found before the search, so that a refused export writes nothing at all,
    // not even the report.
    const bool exporting = parser.isSet(exportOption);
    const std::string allMovesName = AllMovesFileNameOf(square);
    // Before anything is written: the shell has emptied the file already, the program must not
    // fill it with something else.
    if (OutputIsWritten(ReportFileNameOf(square)) || (exporting && OutputIsWritten(allMovesName)))
        return ExitFile;
    if (exporting && EntryExists(allMovesName)) {
        PrintError(ExportOutcomeText({AllMovesOutcome::AlreadyExists, allMovesName}));
        return ExitFile;
    }

    ConsoleWindow window(square, stdout);
    std::optional<ExportOutcome> exported;
    try {
        // The report reads the tours alone; the export reads every step.
        RunSearch(window, exporting ? StepsKept::Every : StepsKept::Tours);
        if (exporting)
            exported = ExportAllMoves(square);
    } catch (const std::exception& e) {
        PrintError(e.what());
        return ExitFile;
    }
    // A name taken while the search ran is refused, as in the window. Success goes untold, so
    // that standard output is the results list alone.
    if (exported && exported->result != AllMovesOutcome::Written) {
        PrintError(ExportOutcomeText(*exported));
        return ExitFile;
    }
    const int flushError = std::fflush(stdout) != 0 ? errno : 0;
    return OutputOutcome(closedOutput != 0          ? closedOutput
                         : window.WriteError() != 0 ? window.WriteError()
                                                    : flushError);
}

} // namespace knight
