// A panel under its title, «Код поиска» over the code, «Стек вызовов» over the stack: the title
// names the panel for the class and, as its buddy, for screen readers.
#pragma once

#include "steppanel.h"

#include <QWidget>

class QLabel;

class PanelSection : public QWidget, public StepPanel {
    Q_OBJECT

public:
    // `body` is both the panel's widget and its StepPanel; the section takes it over.
    PanelSection(QWidget* parent, const char* titleName, const QString& title, QWidget* body,
                 StepPanel& panel);

    void Show(const StepView& view) override { panel_.Show(view); }
    void SetSizes(const TextSizes& sizes) override;
    void Tell(bool now) override { panel_.Tell(now); }

    QLabel* Title() const { return title_; }
    // The height the title takes above the panel, the spacing under it included.
    int TitleHeight() const;
    QWidget* Body() const { return body_; }

private:
    QLabel* title_;
    QWidget* body_;
    StepPanel& panel_;
};
