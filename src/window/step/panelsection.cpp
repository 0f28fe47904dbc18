/*
 * Stacks a title label over a panel and hands the text sizes on to both.
 */
#include "panelsection.h"

#include "steplayout.h"

#include <QLabel>
#include <QVBoxLayout>

PanelSection::PanelSection(QWidget* parent, const char* titleName, const QString& title,
                           QWidget* body, StepPanel& panel)
    : QWidget(parent), title_(new QLabel(title, this)), body_(body), panel_(panel) {
    title_->setObjectName(QLatin1String(titleName));
    title_->setBuddy(body);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title_);
    // The stretch of 1 gives spare height to the body, and the layout makes the body a child of
    // the section.
    column->addWidget(body, 1);
}

void PanelSection::SetSizes(const TextSizes& sizes) {
    SetTextSize(*title_, sizes.controls, true);
    panel_.SetSizes(sizes);
}

int PanelSection::TitleHeight() const {
    // The column has no margins, so the label and one spacing are all that lies above the body.
    return title_->sizeHint().height() + layout()->spacing();
}
