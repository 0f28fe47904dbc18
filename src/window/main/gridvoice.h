// The two grids as a screen reader follows them. Each cell is named by its square and what stands
// on it ("c3: ход 13", "c3: пусто"), and each grid's description says which tour or which step of
// the search it shows ("Решение 3 из 304", "Шаг поиска 1 234 из 3 470 158", and ", решение 3" after
// a step that completes a tour), told a few times a second at most while the tours or the replay
// run on, and at once when they stop. None of it is shown on screen: the window looks as it did.
//
// Spoken aloud through the screen reader: a run's result after Enter, a key the start-square box
// refuses, a tour or a step that the user's key brings onto a grid (at once) or that the tours or
// the replay bring onto the grid that has the focus (now and then), the user's pausing and going
// on of either, and the speed bars' values with their units when the user's key sets them or the
// focus comes to them («1000 мс на ход»): the bare number a screen reader would say is not sent.
#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <QTableWidgetItem>

class Announcer;
class PacedSpeech;
class QScrollBar;
class QTableWidget;
class TForm1;

// A cell of a grid, for the square `square` ("c3"): its text is the number of the knight's move
// that stands there, or nothing.
class SquareCell : public QTableWidgetItem {
public:
    explicit SquareCell(QString square) : square_(std::move(square)) {}
    QVariant data(int role) const override;

private:
    QString square_;
};

class GridVoice : public QObject {
public:
    // Follows the form's tours on `browser` and its replay on `replay`, and says the speeds set
    // on `browserSpeed` and `replaySpeed`; the form owns it.
    GridVoice(TForm1& form, QTableWidget* browser, QTableWidget* replay, QScrollBar* browserSpeed,
              QScrollBar* replaySpeed);

    // What each grid's description says now; empty when it shows nothing, and the grid then
    // describes itself as the form made it.
    static QString BrowserDescription();
    static QString ReplayDescription();
    // What is said when a run has ended: its tours and its knight's moves.
    static QString RunResult();
    // The speed bars' values as they are said: «2 с на решение», «1000 мс на ход».
    static QString BrowserSpeed(int position);
    static QString ReplaySpeed(int ms);

private:
    // A grid's tour or step has changed: said if the user's key changed it, or now and then if
    // the grid has the focus.
    void Follow(PacedSpeech* speech, QTableWidget* grid, const QString& line);
    // The browser or the replay was paused or went on: said when the user's key did it and
    // nothing else was said of that key.
    void SayRunning(QString line);
    // Says `bar`'s value as `say` words it when the user's key changes it or the focus comes in.
    void VoiceSpeed(QScrollBar* bar, QString (*say)(int));

    QTableWidget* browserGrid_;
    QTableWidget* replayGrid_;
    Announcer* browser_;
    Announcer* replay_;
    PacedSpeech* browserSpeech_;
    PacedSpeech* replaySpeech_;
    QPropertyNotifier browserRunning_;
};
