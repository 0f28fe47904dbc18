// The two grids as a screen reader follows them. Each cell is named by its square and what stands
// on it ("c3: ход 13", "c3: пусто"), and each grid's description says which tour or which step of
// the search it shows ("Решение 3 из 304", "Шаг поиска 1 234 из 3 470 158", and ", решение 3" after
// a step that completes a tour), told a few times a second at most while the tours or the replay
// run on, and at once when they stop. None of it is shown on screen: the window looks as it did.
#pragma once

#include <QObject>
#include <QProperty>
#include <QString>
#include <QTableWidgetItem>

class Announcer;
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
    // Follows the form's tours on `browser` and its replay on `replay`; the form owns it.
    GridVoice(TForm1& form, QTableWidget* browser, QTableWidget* replay);

    // What each grid's description says now; empty when it shows nothing, and the grid then
    // describes itself as the form made it.
    static QString BrowserDescription();
    static QString ReplayDescription();

private:
    Announcer* browser_;
    Announcer* replay_;
    QPropertyNotifier browserRunning_;
};
