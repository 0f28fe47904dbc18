// The program run from the command line, as a separate process with no display of any kind:
// what it prints, what it writes, and what it refuses. Its output is checked against the window
// itself, run here on Qt's offscreen platform.
#include "run/searchrun.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the program as a child process in a scratch directory, then checks its exit code, both
// output streams and the files it leaves. RunProgram gathers the first three into an Outcome, and
// Contents takes a picture of a directory that can be compared before and after, or between two
// directories. The window test drives a real form in this process and holds the child's output and
// files against it. Some tests name files without a directory, so they need the current directory
// to be dir_->Path().
struct Outcome {
    // Stays -1 when the program does not end normally. No test expects -1, so a crash or a timeout
    // fails the exit code check.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in `dir` with no display to reach: no X server, no Wayland, no Qt platform.
// `output` takes the place of standard output when given.
Outcome RunProgram(const QStringList& arguments, const fs::path& dir,
                   const QString& output = QString()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would inherit these from the shell or test runner. They are removed from a copy,
    // so this process keeps its own platform setting.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir.string()));
    // Must be set before start(). With the stream sent to a file there is nothing to read back, so
    // Outcome::out stays empty.
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(QStringLiteral(KNIGHT5_PROGRAM), arguments);
    Outcome outcome;
    // The limit is in milliseconds, two minutes. A program that cannot start, overruns or crashes
    // gives the default Outcome with empty streams; one still running is killed when the QProcess
    // is destroyed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Every entry of a directory with its contents, directories as "<directory>".
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    // Goes one level deep, so a change inside a subdirectory would not show. The map orders
    // entries by name, which makes comparison independent of the order the file system lists them
    // in.
    for (const auto& e : fs::directory_iterator(dir))
        contents[e.path().filename().string()] =
            e.is_directory() ? "<directory>" : knight::testing::ReadFile(e.path());
    return contents;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<knight::testing::ScopedWorkDir> dir_;

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so no
    // row sees files left by another.
    void init() { dir_ = std::make_unique<knight::testing::ScopedWorkDir>(); }
    void cleanup() { dir_.reset(); }

    void helpAndVersion();
    void runPrintsTheResultsListAndWritesTheReportAsTheWindowDoes();
    void exportWritesTheAllMovesFile();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void unwritableOutputIsAnError_data();
    void unwritableOutputIsAnError();
};

void CommandLineTest::helpAndVersion() {
    const Outcome help = RunProgram({QStringLiteral("--help")}, dir_->Path());
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    // Qt's own words in Russian too, from its translation.
    for (const char* part : {"Использование: ", "Параметры:", "-s, --square <поле>", "-e, --export",
                             "-h, --help", "-v, --version"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    QCOMPARE(help.err, QByteArray());

    const Outcome version = RunProgram({QStringLiteral("--version")}, dir_->Path());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("knight5 " KNIGHT5_VERSION "\n"));
    QVERIFY(dir_->Entries().empty());
}

void CommandLineTest::runPrintsTheResultsListAndWritesTheReportAsTheWindowDoes() {
    // Both runs write a report of the same name, so each gets its own directory.
    const fs::path windowDir = dir_->Path() / "window";
    const fs::path lineDir = dir_->Path() / "line";
    fs::create_directory(windowDir);
    fs::create_directory(lineDir);

    QString memo2;
    {
        // The form runs inside this process and its report lands in the current directory, so that
        // has to change before the run and be put back afterwards.
        fs::current_path(windowDir);
        TForm1 form;
        // QFAIL returns from the lambda alone: the failure is recorded, but the test function
        // carries on.
        form.SetErrorReport([](const QString& m) { QFAIL(qPrintable(m)); });
        auto* edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit1->setText(QStringLiteral("a5"));
        QTest::keyClick(edit1, Qt::Key_Return);
        memo2 = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->toPlainText();
        fs::current_path(dir_->Path());
    }
    // 304 tour lines and 3 summary lines make 307 lines. The memo text has no newline after its
    // last line, hence 306.
    QCOMPARE(memo2.count(QLatin1Char('\n')), 304 + 3 - 1);

    const Outcome run = RunProgram({QStringLiteral("--square"), QStringLiteral("a5")}, lineDir);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The program ends its last line with a newline and the memo does not, so one is added before
    // comparing.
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
    // Three newlines split into four pieces, the last one empty. No tour starts at a2, so no tour
    // lines come before the summary.
    QCOMPARE(lines.size(), 3 + 1); // the summary alone, each line ending in '\n'
    QCOMPARE(lines.at(1), QStringLiteral("Решений нет"));
    QCOMPARE(fs::file_size("knight5a2pr_all"), std::uintmax_t{185'180'487});
    // Vector comparison depends on order: '.' sorts before '_', so the report comes first.
    QCOMPARE(dir_->Entries(), (std::vector<std::string>{"knight5a2pr.htm", "knight5a2pr_all"}));
}

void CommandLineTest::refusalsWriteNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("existing"); // files made first; a trailing '/' makes a folder
    // The rows expect 1 when the arguments are wrong and 2 when a file stands in the way.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString square = QStringLiteral("--square"), exportAll = QStringLiteral("--export");
    QTest::newRow("not a square") << QStringList{square, QStringLiteral("A1")} << QStringList{} << 1
                                  << QString::fromUtf8(knight::StartSquareError("A1").what());
    // The report exists too, with contents of its own. It must come through unchanged, so the
    // refusal has to come before the report is replaced.
    QTest::newRow("all-moves file exists")
        << QStringList{square, QStringLiteral("a1"), exportAll}
        << QStringList{QStringLiteral("knight5a1pr_all"), QStringLiteral("knight5a1pr.htm")} << 2
        << QStringLiteral("Файл knight5a1pr_all уже существует");
    // A folder with the report's name makes creating the file fail, even for root.
    QTest::newRow("report cannot be created") << QStringList{square, QStringLiteral("a1")}
                                              << QStringList{QStringLiteral("knight5a1pr.htm/")}
                                              << 2 << QStringLiteral("knight5a1pr.htm");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << QStringList{}
                                    << 1 << QStringLiteral("«frobnicate»");
    QTest::newRow("no square") << QStringList{exportAll} << QStringList{} << 1
                               << QStringLiteral("--square");
    QTest::newRow("square as a bare argument")
        << QStringList{QStringLiteral("a1")} << QStringList{} << 1 << QStringLiteral("«a1»");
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
    // Taken after the files are made and before the program starts, so any file added, removed or
    // rewritten by the run shows as a difference.
    const auto before = Contents(dir_->Path());

    const Outcome run = RunProgram(arguments, dir_->Path());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    // The error must be exactly one line: the program's name first, the message somewhere in it,
    // and its single newline at the end.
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
    QTest::newRow("help-all") << QStringList{QStringLiteral("--help-all")} << false;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false;
}

void CommandLineTest::unwritableOutputIsAnError() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, writesReport);
    // On Linux /dev/full opens normally but fails writes with "no space left", so the error
    // appears only when output is written or flushed.
    const Outcome run = RunProgram(arguments, dir_->Path(), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("стандартный вывод")),
             run.err.constData());
    // A run's report is complete all the same.
    QCOMPARE(fs::exists("knight5c3pr.htm"), writesReport);
}

QTEST_MAIN(CommandLineTest)
#include "cli_test.moc"
