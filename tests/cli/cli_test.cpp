// The program run from the command line, as a separate process with no display of any kind:
// what it prints, what it writes, and what it refuses. Its output is checked against the window
// itself, run here on Qt's offscreen platform.
#include "cli/commandline.h"
#include "companions.h"
#include "run/searchrun.h"
#include "support/workdir.h"
#include "tform1.h"
#include "windowcheck.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in `dir` with no display to reach: no X server, no Wayland, no Qt platform.
// `output` takes the place of standard output when given.
void PrepareProcess(QProcess& process, const fs::path& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir.string()));
}

// What a started process did, once it has ended; exit code -1 when it did not end of itself.
Outcome Finished(QProcess& process) {
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

Outcome RunProgram(const QStringList& arguments, const fs::path& dir,
                   const QString& output = QString(),
                   QIODevice::OpenMode outputMode = QIODevice::Truncate,
                   const QString& program = QStringLiteral(KNIGHT5_PROGRAM)) {
    QProcess process;
    PrepareProcess(process, dir);
    if (!output.isEmpty())
        process.setStandardOutputFile(output, outputMode);
    process.start(program, arguments);
    return Finished(process);
}

// What the program's standard streams are when it starts.
enum class Streams {
    BrokenPipe,   // standard output is a pipe whose reader has gone
    OutputClosed, // descriptor 1 is not open
    AllClosed,    // nor are 0 and 2
};

// Runs the program in `dir` as RunProgram does, with its standard streams set up as `streams`
// says. A program ended by a signal reads as 128 plus the signal's number, as a shell shows it.
Outcome RunWithStreams(const QStringList& arguments, const fs::path& dir, Streams streams) {
    int pipeFds[2] = {-1, -1};
    if (streams == Streams::BrokenPipe) {
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return {};
        close(pipeFds[0]);
    }
    QProcess process;
    PrepareProcess(process, dir);
    const int pipeWrite = pipeFds[1];
    process.setChildProcessModifier([streams, pipeWrite] {
        switch (streams) {
        case Streams::BrokenPipe:
            dup2(pipeWrite, STDOUT_FILENO);
            break;
        case Streams::AllClosed:
            close(STDIN_FILENO);
            close(STDERR_FILENO);
            [[fallthrough]];
        case Streams::OutputClosed:
            close(STDOUT_FILENO);
            break;
        }
    });
    process.start(QStringLiteral(KNIGHT5_PROGRAM), arguments);
    if (pipeWrite >= 0)
        close(pipeWrite);
    Outcome outcome;
    if (!process.waitForFinished(120000))
        return outcome;
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                                    : 128 + process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Every entry of a directory with its contents, directories as "<directory>".
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& e : fs::directory_iterator(dir))
        contents[e.path().filename().string()] =
            e.is_directory() ? "<directory>" : knight::testing::ReadFile(e.path());
    return contents;
}

// Runs the program in `dir` as RunProgram does, with the dynamic loader naming every file it
// loads into files under `log` (one per process), so that standard error stays the program's.
// `loaded` takes the files' names, without their folders.
Outcome RunNamingLoads(const QStringList& arguments, const fs::path& dir, const fs::path& log,
                       QStringList& loaded) {
    fs::create_directories(log);
    QProcess process;
    PrepareProcess(process, dir);
    QProcessEnvironment env = process.processEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), QString::fromStdString((log / "ld").string()));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KNIGHT5_PROGRAM), arguments);
    const Outcome outcome = Finished(process);
    const QRegularExpression file(
        QStringLiteral("file=(\\S+)\\s+\\[\\d+\\];\\s+(needed|dynamically)"));
    for (const auto& e : fs::directory_iterator(log)) {
        const QString text = QString::fromStdString(knight::testing::ReadFile(e.path()));
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = file.match(line); m.hasMatch())
                loaded << m.captured(1).section(QLatin1Char('/'), -1);
        fs::remove(e.path());
    }
    return outcome;
}

} // namespace

Q_DECLARE_METATYPE(Streams)

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;

private slots:
    void init() { dir_ = std::make_unique<knight::testing::ScopedWorkDir>(); }
    void cleanup() { dir_.reset(); }

    void helpAndVersion();
    void helpShowsTheProgramsNameNeutralised();
    void theCommandLineLoadsNoWindowToolkit_data();
    void theCommandLineLoadsNoWindowToolkit();
    void everySpellingMeansWhatTheParserMakesOfIt_data();
    void everySpellingMeansWhatTheParserMakesOfIt();
    void aDisplayThatCannotBeOpenedIsNamed_data();
    void aDisplayThatCannotBeOpenedIsNamed();
    void theWindowWithoutAWorkingDisplayExplains_data();
    void theWindowWithoutAWorkingDisplayExplains();
    void runPrintsTheResultsListAndWritesTheReportAsTheWindowDoes();
    void exportWritesTheAllMovesFile();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void unwritableOutputIsAnError_data();
    void unwritableOutputIsAnError();
    void filesAreCompleteWhateverTheStreams_data();
    void filesAreCompleteWhateverTheStreams();
    void anInterruptedExportLeavesNothingBehind_data();
    void anInterruptedExportLeavesNothingBehind();
    void aFileSizeLimitIsAFileError_data();
    void aFileSizeLimitIsAFileError();
    void refusedMemoryIsTold();
    void aRemovedCurrentFolderIsTold();
    void standardOutputIsNotAFileOfTheRun_data();
    void standardOutputIsNotAFileOfTheRun();
};

void CommandLineTest::helpAndVersion() {
    const Outcome help = RunProgram({QStringLiteral("--help")}, dir_->Path());
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    // Qt's own words in Russian too, from its translation.
    for (const char* part : {"Использование: ", "Параметры:", "-s, --square <поле>", "-e, --export",
                             "-h, --help", "-v, --version"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // It listed --help-all, which printed the same again: Qt's options are not the program's.
    QVERIFY2(!text.contains(QStringLiteral("--help-all")), qPrintable(text));
    QCOMPARE(help.err, QByteArray());
    const Outcome helpAll = RunProgram({QStringLiteral("--help-all")}, dir_->Path());
    QCOMPARE(helpAll.exitCode, 1);
    QVERIFY(helpAll.out.isEmpty());

    // Who holds the copyright and the licence, as GNU's programs say it.
    const Outcome version = RunProgram({QStringLiteral("--version")}, dir_->Path());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(QString::fromUtf8(version.out),
             QStringLiteral("knight5 " KNIGHT5_VERSION "\n"
                            "Copyright (C) 2026 the knight5 developers\n"
                            "Лицензия MIT: <https://opensource.org/licenses/MIT>.\n"
                            "Это свободное ПО: вы можете изменять и распространять его.\n"
                            "Нет НИКАКИХ ГАРАНТИЙ в пределах, допускаемых законом.\n"));
    QVERIFY(dir_->Entries().empty());
}

// Started under a name that holds a terminal escape and markup, the help printed it as it was.
void CommandLineTest::helpShowsTheProgramsNameNeutralised() {
    const fs::path link = dir_->Path() / "knight5\x1b]0;owned\x07<i>";
    fs::create_symlink(KNIGHT5_PROGRAM, link);
    const Outcome help = RunProgram({QStringLiteral("--help")}, dir_->Path(), QString(),
                                    QIODevice::Truncate, QString::fromStdString(link.string()));
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    QVERIFY2(text.contains(QStringLiteral("knight5<U+001B>]0;owned<U+0007><U+003C>i>")),
             qPrintable(text));
    QVERIFY(!help.out.contains('\x1b') && !help.out.contains('\x07'));
}

// Whatever it is asked, the command line maps nothing of the window toolkit: no Qt Gui or
// Widgets, no X, GL or font library; a plain search, export included, no Qt library at all. The
// dynamic loader names every file it loads.
void CommandLineTest::theCommandLineLoadsNoWindowToolkit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("qtCore"); // whether QtCore is loaded
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << true;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true;
    QTest::newRow("--square a2") << QStringList{QStringLiteral("--square"), QStringLiteral("a2")}
                                 << false;
    QTest::newRow("--square a2 --export")
        << QStringList{QStringLiteral("--square"), QStringLiteral("a2"), QStringLiteral("--export")}
        << false;
    QTest::newRow("a wrong option") << QStringList{QStringLiteral("--colour")} << true;
}

void CommandLineTest::theCommandLineLoadsNoWindowToolkit() {
    if (QSysInfo::kernelType() != QLatin1String("linux"))
        QSKIP("the files loaded are named by the Linux dynamic loader");
    QFETCH(QStringList, arguments);
    QFETCH(bool, qtCore);
    const fs::path runDir = dir_->Path() / "run";
    fs::create_directory(runDir);
    QStringList loaded;
    QVERIFY(RunNamingLoads(arguments, runDir, dir_->Path() / "loader", loaded).exitCode >= 0);
    QVERIFY2(!loaded.isEmpty(), "the loader named nothing");
    const QRegularExpression toolkit(QStringLiteral(
        "^lib(Qt6Gui|Qt6Widgets|Qt6XcbQpa|X11|xcb|GL|EGL|OpenGL|fontconfig|freetype|harfbuzz)\\b"));
    QVERIFY2(loaded.filter(toolkit).isEmpty(), qPrintable(loaded.filter(toolkit).join(' ')));
    if (qtCore)
        QVERIFY2(loaded.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(loaded.join(' ')));
    else
        QVERIFY2(loaded.filter(QRegularExpression(QStringLiteral("^libQt6"))).isEmpty(),
                 qPrintable(loaded.join(' ')));
}

// The plain spellings of a search, which the program reads without Qt, do what Qt's parser makes
// of the same search spelled otherwise (-sSQ goes to the parser), and every other spelling still
// goes to the parser: the same standard output, standard error, exit status and files.
void CommandLineTest::everySpellingMeansWhatTheParserMakesOfIt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withoutQt");
    QTest::addColumn<QStringList>("parsed");   // the same command, for the parser
    QTest::addColumn<QStringList>("existing"); // files made first
    const QString s = QStringLiteral("-s"), square = QStringLiteral("--square");
    const QString e = QStringLiteral("-e"), exportAll = QStringLiteral("--export");
    const QString a2 = QStringLiteral("a2"), sa2 = QStringLiteral("-sa2");
    const QStringList taken{QStringLiteral("knight5a2pr_all")};
    QTest::newRow("-s SQ") << QStringList{s, a2} << true << QStringList{sa2} << QStringList{};
    QTest::newRow("--square SQ") << QStringList{square, a2} << true << QStringList{sa2}
                                 << QStringList{};
    QTest::newRow("--square=SQ") << QStringList{QStringLiteral("--square=a2")} << true
                                 << QStringList{sa2} << QStringList{};
    // The export's name taken: refused before the search, so quick.
    QTest::newRow("--square SQ --export")
        << QStringList{square, a2, exportAll} << true << QStringList{sa2, exportAll} << taken;
    QTest::newRow("-e --square=SQ")
        << QStringList{e, QStringLiteral("--square=a2")} << true << QStringList{e, sa2} << taken;
    QTest::newRow("-e -s SQ") << QStringList{e, s, a2} << true << QStringList{sa2, e} << taken;
    QTest::newRow("not a square") << QStringList{s, QStringLiteral("a9")} << false
                                  << QStringList{QStringLiteral("-sa9")} << QStringList{};
    QTest::newRow("two squares, the last one counts")
        << QStringList{square, a2, square, QStringLiteral("b3")} << false
        << QStringList{sa2, QStringLiteral("-sb3")} << QStringList{};
    QTest::newRow("no square after the option")
        << QStringList{square} << false << QStringList{exportAll, square} << QStringList{};
    QTest::newRow("an extra argument")
        << QStringList{square, a2, QStringLiteral("extra")} << false
        << QStringList{sa2, QStringLiteral("extra")} << QStringList{};
    QTest::newRow("the end of the options") << QStringList{square, a2, QStringLiteral("--")}
                                            << false << QStringList{sa2} << QStringList{};
}

void CommandLineTest::everySpellingMeansWhatTheParserMakesOfIt() {
    if (QSysInfo::kernelType() != QLatin1String("linux"))
        QSKIP("only on Linux does the program read a plain search itself");
    QFETCH(QStringList, arguments);
    QFETCH(bool, withoutQt);
    QFETCH(QStringList, parsed);
    QFETCH(QStringList, existing);
    const auto run = [&](const QStringList& args, const char* folder, QStringList& loaded) {
        const fs::path dir = dir_->Path() / folder;
        fs::create_directory(dir);
        for (const QString& name : existing)
            std::ofstream(dir / name.toStdString()) << "made before the run\n";
        const Outcome outcome = RunNamingLoads(args, dir, dir_->Path() / "loader", loaded);
        return std::pair(outcome, Contents(dir));
    };
    QStringList loaded, parserLoaded;
    const auto [outcome, files] = run(arguments, "plain", loaded);
    const auto [parserOutcome, parserFiles] = run(parsed, "parsed", parserLoaded);
    const QString core = QStringLiteral("libQt6Core.so.6");
    QVERIFY2(parserLoaded.contains(core), qPrintable(parserLoaded.join(' ')));
    QCOMPARE(loaded.contains(core), !withoutQt);
    QVERIFY(outcome.exitCode >= 0);
    QCOMPARE(outcome.exitCode, parserOutcome.exitCode);
    QCOMPARE(outcome.out, parserOutcome.out);
    QCOMPARE(outcome.err, parserOutcome.err);
    QCOMPARE(files, parserFiles);
}

void CommandLineTest::aDisplayThatCannotBeOpenedIsNamed_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("shown");
    // Qt aborted with status 134 and "Reinstalling the application may fix this problem".
    QTest::newRow("no server") << QByteArray(":139") << QStringLiteral("«:139»");
    QTest::newRow("escape in the variable")
        << QByteArray("\x1b[2J:139") << QStringLiteral("«<U+001B>[2J:139»");
}

void CommandLineTest::aDisplayThatCannotBeOpenedIsNamed() {
    QFETCH(QByteArray, display);
    QFETCH(QString, shown);
    // As the program starts with it: X asked for, this test's offscreen platform out of the way.
    std::map<QByteArray, std::optional<QByteArray>> before;
    for (const QByteArray name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        before[name] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv("DISPLAY", display);
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    const std::optional<knight::DisplayFailure> failure =
        knight::ProbeDisplay(std::chrono::seconds(5));
    for (const auto& [name, value] : before)
        value ? qputenv(name, *value) : qunsetenv(name);
    QVERIFY(failure.has_value());
    const QString message = QString::fromStdString(knight::DisplayFailureMessage(*failure));
    QVERIFY2(message.contains(shown) && message.contains(QStringLiteral("knight5 --square SQ")) &&
                 !message.contains(QLatin1Char('\x1b')),
             qPrintable(message));
}

// The program started for its window, as a menu entry starts it, where the window cannot open.
void CommandLineTest::theWindowWithoutAWorkingDisplayExplains_data() {
    QTest::addColumn<QString>("display"); // empty: none at all
    QTest::addColumn<QString>("said");
    QTest::newRow("no display") << QString() << QStringLiteral("нужен дисплей");
    QTest::newRow("a display nobody serves")
        << QStringLiteral(":139") << QStringLiteral("на дисплее «:139»");
}

void CommandLineTest::theWindowWithoutAWorkingDisplayExplains() {
    QFETCH(QString, display);
    QFETCH(QString, said);
    QProcess process;
    PrepareProcess(process, dir_->Path());
    if (!display.isEmpty()) {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(KNIGHT5_PROGRAM), QStringList());
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), knight::ExitUsage);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(said) && err.contains(QStringLiteral("knight5 --square SQ")),
             qPrintable(err));
}

void CommandLineTest::runPrintsTheResultsListAndWritesTheReportAsTheWindowDoes() {
    const fs::path windowDir = dir_->Path() / "window";
    const fs::path lineDir = dir_->Path() / "line";
    fs::create_directory(windowDir);
    fs::create_directory(lineDir);

    QString memo2;
    {
        fs::current_path(windowDir);
        TForm1 form;
        Wire(form);
        form.SetErrorReport([](const QString& m) { QFAIL(qPrintable(m)); });
        auto* edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit1->setText(QStringLiteral("a5"));
        QTest::keyClick(edit1, Qt::Key_Return);
        memo2 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->toPlainText();
        fs::current_path(dir_->Path());
    }
    QCOMPARE(memo2.count(QLatin1Char('\n')), 304 + 3 - 1);

    const Outcome run = RunProgram({QStringLiteral("--square"), QStringLiteral("a5")}, lineDir);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, (memo2 + QLatin1Char('\n')).toUtf8());
    QCOMPARE(Contents(lineDir), Contents(windowDir)); // the report, byte for byte, and nothing else
}

void CommandLineTest::exportWritesTheAllMovesFile() {
    const Outcome run =
        RunProgram({QStringLiteral("--square"), QStringLiteral("a2"), QStringLiteral("--export")},
                   dir_->Path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3 + 1); // the summary alone, each line ending in '\n'
    QCOMPARE(lines.at(1), QStringLiteral("Решений нет"));
    QCOMPARE(fs::file_size("knight5a2pr_all"), std::uintmax_t{185'180'487});
    QCOMPARE(dir_->Entries(), (std::vector<std::string>{"knight5a2pr.htm", "knight5a2pr_all"}));
}

void CommandLineTest::refusalsWriteNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("existing"); // files made first; a trailing '/' makes a folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString square = QStringLiteral("--square"), exportAll = QStringLiteral("--export");
    // Names of every script stay as typed; only what acts on the display or hides is coded.
    QTest::newRow("unknown option in Cyrillic")
        << QStringList{QStringLiteral("--квадрат")} << QStringList{} << 1
        << QStringLiteral("«квадрат»");
    QTest::newRow("unknown option with markup and a zero-width space")
        << QStringList{QStringLiteral("--<b>x</b>​")} << QStringList{} << 1
        << QStringLiteral("«<U+003C>b>x<U+003C>/b><U+200B>»");
    QTest::newRow("extra argument in Cyrillic with a bidi mark")
        << QStringList{square, QStringLiteral("a1"), QStringLiteral("ход‏")} << QStringList{}
        << 1 << QStringLiteral("«ход<U+200F>»");
    // The look-alike stays coded in the square: it must show why it is refused.
    QTest::newRow("Cyrillic look-alike square")
        << QStringList{square, QStringLiteral("а1")} << QStringList{} << 1
        << QStringLiteral("«<U+0430>1»");
    QTest::newRow("not a square") << QStringList{square, QStringLiteral("A1")} << QStringList{} << 1
                                  << QString::fromUtf8(knight::StartSquareError("A1").what());
    QTest::newRow("all-moves file exists")
        << QStringList{square, QStringLiteral("a1"), exportAll}
        << QStringList{QStringLiteral("knight5a1pr_all"), QStringLiteral("knight5a1pr.htm")} << 2
        << QStringLiteral("Файл knight5a1pr_all уже существует");
    QTest::newRow("report cannot be created") << QStringList{square, QStringLiteral("a1")}
                                              << QStringList{QStringLiteral("knight5a1pr.htm/")}
                                              << 2 << QStringLiteral("knight5a1pr.htm");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QStringList{}
                                    << 1 << QStringLiteral("«frobnicate»");
    QTest::newRow("no square") << QStringList{exportAll} << QStringList{} << 1
                               << QStringLiteral("--square");
    // Qt aborted with its own English message.
    QTest::newRow("no arguments and no display")
        << QStringList{} << QStringList{} << 1 << QStringLiteral("knight5 --square SQ");
    QTest::newRow("square as a bare argument")
        << QStringList{QStringLiteral("a1")} << QStringList{} << 1 << QStringLiteral("«a1»");
    // Echoed as they came: the escape sequence reached the terminal, the override turned the
    // line round, and a 131,071-byte argument gave a message as long.
    QTest::newRow("unknown option with a terminal escape")
        << QStringList{QStringLiteral("--\x1b]0;owned\x07")} << QStringList{} << 1
        << QStringLiteral("«<U+001B>]0;owned<U+0007>»");
    QTest::newRow("unknown options, one right to left")
        << QStringList{QStringLiteral("-q"), QStringLiteral("--x\u202Ey")} << QStringList{} << 1
        << QStringLiteral("q, x<U+202E>y.");
    QTest::newRow("very long unknown option")
        << QStringList{QStringLiteral("--") + QString(131069, QLatin1Char('x'))} << QStringList{}
        << 1 << QStringLiteral("«") + QString(40, QLatin1Char('x')) + QStringLiteral("…»");
    QTest::newRow("extra argument with an escape and an emoji")
        << QStringList{QStringLiteral("--square"), QStringLiteral("a1"),
                       QStringLiteral("\x1b[2J\U0001F600")}
        << QStringList{} << 1 << QStringLiteral("«<U+001B>[2J\U0001F600»");
}

void CommandLineTest::refusalsWriteNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, existing);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    for (const QString& name : existing) {
        if (name.endsWith(QLatin1Char('/')))
            fs::create_directory(name.chopped(1).toStdString());
        else
            std::ofstream(name.toStdString()) << "made before the run\n";
    }
    const auto before = Contents(dir_->Path());

    const Outcome run = RunProgram(arguments, dir_->Path());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    QString err = QString::fromUtf8(run.err);
    // A wrong command line ends by pointing to the help; a missing display is no such thing.
    const QString toHelp = QStringLiteral("knight5: подробнее о параметрах — knight5 --help\n");
    if (exitCode == 1 && !arguments.isEmpty()) {
        QVERIFY2(err.endsWith(toHelp), qPrintable(err));
        err.chop(toHelp.size());
    }
    QVERIFY2(err.startsWith(QStringLiteral("knight5: ")) && err.contains(message) &&
                 err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1,
             qPrintable(err));
    QCOMPARE(Contents(dir_->Path()), before);
}

void CommandLineTest::unwritableOutputIsAnError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("writesReport");
    QTest::newRow("a run") << QStringList{QStringLiteral("--square"), QStringLiteral("c3")} << true;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false;
}

void CommandLineTest::unwritableOutputIsAnError() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, writesReport);
    const Outcome run = RunProgram(arguments, dir_->Path(), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("стандартный вывод")),
             run.err.constData());
    // A run's report is complete all the same.
    QCOMPARE(fs::exists("knight5c3pr.htm"), writesReport);
}

void CommandLineTest::filesAreCompleteWhateverTheStreams_data() {
    QTest::addColumn<Streams>("streams");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // what standard error says; empty: nothing
    const QStringList run{QStringLiteral("--square"), QStringLiteral("c3")};
    // The C library's "Bad file descriptor" was all it said.
    const QString closed =
        QStringLiteral("knight5: Не удалось записать стандартный вывод: он не открыт\n");
    // Killed by SIGPIPE at the first full buffer, with the report a few tours long.
    QTest::newRow("reader gone") << Streams::BrokenPipe << run << 128 + SIGPIPE << QString();
    // The report was opened as descriptor 1 and the results list written into it, and the error
    // blamed "Invalid argument".
    QTest::newRow("output closed") << Streams::OutputClosed << run << 2 << closed;
    QTest::newRow("all closed") << Streams::AllClosed << run << 2 << QString();
}

void CommandLineTest::filesAreCompleteWhateverTheStreams() {
    QFETCH(Streams, streams);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const bool runs = arguments.contains(QStringLiteral("--square"));
    const fs::path reference = dir_->Path() / "reference";
    const fs::path tried = dir_->Path() / "tried";
    fs::create_directory(reference);
    fs::create_directory(tried);
    if (runs)
        QCOMPARE(RunProgram(arguments, reference).exitCode, 0);

    const Outcome outcome = RunWithStreams(arguments, tried, streams);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(outcome.err), message);
    QCOMPARE(Contents(tried), Contents(reference)); // the report complete, or no file at all
}

void CommandLineTest::anInterruptedExportLeavesNothingBehind_data() {
    QTest::addColumn<int>("signal");
    // Each left the hidden temporary file, up to 185 MB, until the next export of that square.
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void CommandLineTest::anInterruptedExportLeavesNothingBehind() {
    QFETCH(int, signal);
    QProcess process;
    PrepareProcess(process, dir_->Path());
    process.start(QStringLiteral(KNIGHT5_PROGRAM),
                  {QStringLiteral("--square"), QStringLiteral("a2"), QStringLiteral("--export")});
    // The export is under way once its temporary file has something in it.
    const auto exporting = [this] {
        for (const auto& e : fs::directory_iterator(dir_->Path()))
            if (e.path().filename().string().starts_with(".knight5a2pr_all.") && e.file_size() > 0)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(exporting(), 60000);
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    QCOMPARE(dir_->Entries(), std::vector<std::string>{"knight5a2pr.htm"});
}

void CommandLineTest::aFileSizeLimitIsAFileError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("limit"); // bytes
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left"); // the one file there afterwards
    // Killed by SIGXFSZ with status 153, without a word, the temporary file left behind.
    QTest::newRow("during the report")
        << QStringList{QStringLiteral("--square"), QStringLiteral("a1")} << 100'000
        << QStringLiteral(
               "knight5: Не удалось записать в файл knight5a1pr.htm: файл слишком велик\n")
        << QStringLiteral("knight5a1pr.htm");
    QTest::newRow("during the export")
        << QStringList{QStringLiteral("--square"), QStringLiteral("a2"), QStringLiteral("--export")}
        << 1'024'000
        << QStringLiteral(
               "knight5: Не удалось записать в файл knight5a2pr_all: файл слишком велик\n")
        << QStringLiteral("knight5a2pr.htm");
}

void CommandLineTest::aFileSizeLimitIsAFileError() {
    QFETCH(QStringList, arguments);
    QFETCH(int, limit);
    QFETCH(QString, message);
    QFETCH(QString, left);
    QProcess process;
    PrepareProcess(process, dir_->Path());
    // As `ulimit -f` leaves it, with the signal's default action: this process may ignore it, and
    // a child would inherit that.
    process.setChildProcessModifier([limit] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit bytes{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &bytes);
    });
    process.start(QStringLiteral(KNIGHT5_PROGRAM), arguments);
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), message);
    QCOMPARE(dir_->Entries(), std::vector<std::string>{left.toStdString()});
}

void CommandLineTest::refusedMemoryIsTold() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory needs more address space than the limit leaves");
#endif
    QProcess process;
    PrepareProcess(process, dir_->Path());
    // As `ulimit -v 100000` leaves it: room for the program, not for the step store. (A plain
    // search loads no Qt, which leaves room for the store up to about 165,000.)
    process.setChildProcessModifier([] {
        const rlimit bytes{100'000 * 1024, 100'000 * 1024};
        ::setrlimit(RLIMIT_AS, &bytes);
    });
    process.start(QStringLiteral(KNIGHT5_PROGRAM),
                  {QStringLiteral("--square"), QStringLiteral("a1")});
    QVERIFY(process.waitForFinished(120000));
    // Ended by std::terminate before, with status 134 and the exception's English name.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("knight5: Не хватает памяти: система не дала памяти для записи шагов "
                            "поиска\n"));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(dir_->Entries().empty()); // no report begun
}

void CommandLineTest::aRemovedCurrentFolderIsTold() {
    QProcess process;
    PrepareProcess(process, dir_->Path());
    // Removed once the program is in it, as another shell might remove it meanwhile.
    const std::string folder = dir_->Path().string();
    process.setChildProcessModifier([folder] { ::rmdir(folder.c_str()); });
    process.start(QStringLiteral(KNIGHT5_PROGRAM),
                  {QStringLiteral("--square"), QStringLiteral("a1")});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 2);
    // It said "нет такого файла или каталога" of the report, as if the file were missing.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("knight5: Не удалось создать файл knight5a1pr.htm: текущий каталог "
                            "удалён\n"));
}

void CommandLineTest::standardOutputIsNotAFileOfTheRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");    // the file standard output is opened on, to append
    QTest::addColumn<QStringList>("links"); // further names of the output file
    QTest::addColumn<QString>("message");
    const QString square = QStringLiteral("--square");
    // The results list went into the report it overwrote, with status 0.
    QTest::newRow("the report") << QStringList{square, QStringLiteral("a1")}
                                << QStringLiteral("knight5a1pr.htm") << QStringList{}
                                << QStringLiteral("knight5a1pr.htm");
    QTest::newRow("the report under another name")
        << QStringList{square, QStringLiteral("a1")} << QStringLiteral("results.txt")
        << QStringList{QStringLiteral("knight5a1pr.htm")} << QStringLiteral("knight5a1pr.htm");
    QTest::newRow("the all-moves file")
        << QStringList{square, QStringLiteral("a1"), QStringLiteral("--export")}
        << QStringLiteral("knight5a1pr_all") << QStringList{} << QStringLiteral("knight5a1pr_all");
}

void CommandLineTest::standardOutputIsNotAFileOfTheRun() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QStringList, links);
    QFETCH(QString, message);
    std::ofstream(output.toStdString()) << "made before the run\n";
    for (const QString& link : links)
        fs::create_hard_link(output.toStdString(), link.toStdString());
    const auto before = Contents(dir_->Path());

    const Outcome run = RunProgram(arguments, dir_->Path(), output, QIODevice::Append);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("knight5: стандартный вывод направлен в файл ") + message +
                 QStringLiteral(", который программа пишет сама; направьте вывод в другой файл\n"));
    QCOMPARE(Contents(dir_->Path()), before);
}

QTEST_MAIN(CommandLineTest)
#include "cli_test.moc"
