// What the step window asks of each of its panels (the board, the words, the code, the stack,
// the controls): show a step, take the texts' sizes the window's size and zoom give, and tell
// screen readers what changed. The window knows its panels only through this, so that a new
// panel is a class of its own and one more entry in the window's list.
#pragma once

struct StepView;

// Pixel sizes of the window's texts.
struct TextSizes {
    int sentence; // the words
    int banner;   // a tour found
    int panel;    // the code, the stack, the legend, the quiz's line
    int controls; // buttons, titles and the speed

    friend bool operator==(const TextSizes&, const TextSizes&) = default;
};

class StepPanel {
public:
    virtual ~StepPanel() = default;

    // The step drawn now, or nothing (view.HasStep() false).
    virtual void Show(const StepView& view) = 0;
    // The texts' sizes for the window's size and zoom.
    virtual void SetSizes(const TextSizes& sizes) = 0;
    // Tells screen readers what the panel shows: at once, or once the last telling is not too
    // recent. Panels with nothing to tell leave it.
    virtual void Tell(bool now) { (void)now; }
};
