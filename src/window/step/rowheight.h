// The height a row of a list takes in the list's font as it is now: the item delegate asked
// directly, with the font set, since the list's own figure for its rows (sizeHintForRow) keeps
// the old font's until the list lays itself out again, after the window has measured it.
#pragma once

#include <QAbstractItemView>
#include <QListWidget>

// A list whose rows can be measured in its current font, bold rows included.
class MeasuredList : public QListWidget {
public:
    using QListWidget::QListWidget;

    // The height of a row holding `sample`, in the list's font made bold when `bold`.
    int RowHeightOf(const QString& sample, bool bold) const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QFont font = this->font();
        font.setBold(bold);
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        option.text = sample;
        option.features |= QStyleOptionViewItem::HasDisplay;
        const QSize size =
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
        return std::max(size.height(), option.fontMetrics.height());
    }
};
