// The search as a class writes it, a recursive procedure in one of the languages of
// knight::SearchCodeLanguages (the pseudo-code unless told otherwise), with the line the step
// shown carries out highlighted and the jump the loop is on written beside the loop's line.
//
// The lines are made from the language's text when the language is chosen; a step changes at
// most the two highlighted lines and the loop's note, and a run on another board or from another
// square the few lines that name them.
#pragma once

#include "run/recordedrun.h"
#include "run/searchcode.h"
#include "steppanel.h"

#include "rowheight.h"

#include <QListWidget>
#include <QString>

// The loop line's note: "← прыжок 3", or that the loop has no jump left, or "← прыжок ?" for a
// negative jump, one the quiz is asking about.
QString LoopNote(int jump);

class Announcer;

class CodePanel : public MeasuredList, public StepPanel {
    Q_OBJECT

public:
    explicit CodePanel(QWidget* parent = nullptr);

    // The code in `language`, as it reads for the run shown; the step shown stays highlighted.
    // The panel's whole size changes with it: the window lays itself out again.
    void SetLanguage(const knight::SearchCodeLanguage& language);
    const knight::SearchCodeLanguage& Language() const { return *language_; }
    // The code as it reads for the search of `board` from `start`: its board's size, its start
    // square and the test for the last move follow them. `start` is a square of `board`.
    void SetRun(knight::BoardShape board, knight::Square start = {1, 1});
    void Show(knight::CodeStep step);
    void ShowNothing();

    // As a panel of the step window: the step's line on the board of the run shown.
    void Show(const StepView& view) override;
    void SetSizes(const TextSizes& sizes) override;
    void Tell(bool now) override;

    // The line highlighted, -1 for none; a line's text as shown.
    int HighlightedLine() const { return highlighted_; }
    QString LineText(int line) const { return item(line)->text(); }
    // The width and height that show every line whole, in the panel's font.
    QSize WholeSize() const;
    // The size the panel takes: every line of a short procedure; of a whole program no more
    // than MostRows lines, scrolled to keep the line the step carries out in view, so that a
    // long program does not shrink the window's text for the back of the room.
    QSize ShownSize() const;
    static constexpr int MostRows = 14;

    // The highlighted row or line as a screen reader says it; the window tells it, a few times a
    // second at most while the replay runs.
    QString Description() const { return description_; }

protected:
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    void doItemsLayout() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDescription(const QString& text) { description_ = text; }
    void Highlight(int line, bool on);
    void FillLines();
    int LoopLine() const;

    int highlighted_ = -1;
    // The last line's size when the list was last laid out: the size of every line.
    QSize laidOutLine_;
    QString description_;
    int jump_ = -1;
    const knight::SearchCodeLanguage* language_ = knight::SearchCodeLanguages[0];
    knight::BoardShape board_ = knight::FullBoard;
    knight::Square start_{1, 1};
    Announcer* voice_;
};
