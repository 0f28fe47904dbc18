// The stack of calls at the step shown: one row for each level of the search, the start square
// at the top, the level the step leaves the search in highlighted and kept in view.
//
// The rows are made once, one for each possible level, and only their texts change, so that
// following the replay at its fastest costs a few changed rows a frame.
#pragma once

#include "run/callstack.h"
#include "steppanel.h"

#include "rowheight.h"

#include <QListWidget>
#include <QString>

class Announcer;

class StackPanel : public MeasuredList, public StepPanel {
    Q_OBJECT

public:
    explicit StackPanel(QWidget* parent = nullptr);

    void Show(const knight::CallStack& stack);
    void ShowNothing();

    // As a panel of the step window: the stack at the step shown.
    void Show(const StepView& view) override;
    void SetSizes(const TextSizes& sizes) override;
    void Tell(bool now) override;

    // The levels shown, and the row highlighted (-1 for none) and its text.
    int Levels() const { return depth_; }
    int HighlightedRow() const { return highlighted_; }
    QString RowText(int row) const;
    // The height a row takes, and the panel's height that shows `rows` of them whole.
    int RowHeight() const;
    int HeightFor(int rows) const;
    // The width that shows the longest row whole.
    int WidestRow() const;

    // The highlighted row or line as a screen reader says it; the window tells it, a few times a
    // second at most while the replay runs.
    QString Description() const { return description_; }

protected:
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetDescription(const QString& text) { description_ = text; }
    void Highlight(int row, bool on);
    void SetLevels(int depth);

    knight::CallStack shown_;
    int depth_ = 0;
    int highlighted_ = -1;
    QString description_;
    Announcer* voice_;
};
