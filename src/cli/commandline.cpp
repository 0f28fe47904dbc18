#include "commandline.h"

#include "qttranslation.h"
#include "run/searchrun.h"
#include "run/showntext.h"
#include "searchcommand.h"
#include "system/system.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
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

// A command line that the program cannot follow: what is wrong, and where to read how it goes.
int RefuseUsage(const std::string& message) {
    PrintError(message);
    PrintError("подробнее о параметрах — knight5 --help");
    return ExitUsage;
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

    return RunSearchCommand(square, parser.isSet(exportOption), closedOutput);
}

} // namespace knight
