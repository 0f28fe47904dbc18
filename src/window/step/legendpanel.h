// The key to the board's colours as a panel of its own, in the panels' text size, so that a
// class reads what the jump marks and the frames mean even where the picture leaves its own
// legend out to give the squares their size. Its entries flow into as many rows as its width
// needs; the full legend, in words, is its description and the board's tooltip.
#pragma once

#include "steppanel.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class LegendPanel : public QWidget, public StepPanel {
    Q_OBJECT

public:
    explicit LegendPanel(QWidget* parent);

    void Show(const StepView& view) override;
    void SetSizes(const TextSizes& sizes) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The rows the entries take at `width`.
    int RowsFor(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        std::function<void(QPainter&, QPointF centre, qreal side)> sample;
        QString text;
    };
    int EntryWidth(const Entry& entry) const;
    int RowHeight() const;

    std::vector<Entry> entries_;
    int boardSquares_ = 0;
    bool cuts_ = false; // whether entries_ hold the mark of a cut branch
};
