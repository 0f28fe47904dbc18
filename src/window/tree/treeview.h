// The search tree on screen: draws the tree at the zoom and scroll the user chose, marks the
// replay's step, and turns the mouse into zoom, scroll, hover and click. The wheel zooms about
// the pointer, a drag moves the tree sideways, a click chooses a call. Rows always fill the
// height: the tree is at most as deep as the board has squares, its width is what grows. A
// screen reader reads it as a tree (TreeAccessible), told of the call shown a few times a second.
#pragma once

#include "run/searchtree.h"
#include "treepicture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class TreeView : public QWidget {
    Q_OBJECT

public:
    explicit TreeView(QWidget* parent);

    // The tree to draw, or nullptr for none; kept by the caller for as long as it is shown.
    void SetTree(const knight::SearchTree* tree);
    const knight::SearchTree* Tree() const { return tree_; }

    // The replay's step: brought into sight unless the user has just moved the tree, and drawn
    // by a coming paint. Painting is held back so that it takes at most a small share of the
    // time, whatever the replay's pace: the calls are drawn again only when the step has moved
    // what the picture shows of them, the stack over them at every paint.
    void SetStep(std::int32_t step);
    std::int32_t Step() const { return marks_.step; }
    // Whether the calls not made yet are drawn, pale, or left out.
    void SetWhole(bool whole);

    TreeFrame Frame() const;
    TreeMarks Marks() const { return marks_; }
    // Pixels a leaf takes: the zoom.
    double Scale() const { return scale_; }
    // The call drawn under `point`, in the widget's coordinates, or NoNode.
    knight::TreeNode NodeAt(QPoint point) const;
    // Where call n is drawn, in the widget's coordinates.
    QPointF CentreOf(knight::TreeNode n) const;

public slots:
    void ShowWhole();
    void ZoomIn();
    void ZoomOut();

signals:
    void nodeChosen(knight::TreeNode node);
    // The call under the pointer, NoNode when it left every call.
    void nodeHovered(knight::TreeNode node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ZoomAbout(double factor, qreal x);
    void Clamp();
    double FitScale() const;
    void KeepInSight(); // the step's call, unless the user moved the tree a moment ago
    void Moved();       // the user moved the tree
    void PaintSoon();   // a paint as soon as the share of time painting takes allows one
    void TellSoon();    // a screen reader told of the call shown, a few times a second at most
    void Tell();

    // The calls as drawn last, and what they were drawn for.
    struct CallsKey {
        QSize size;
        qreal ratio = 0;
        double left = 0;
        double scale = 0;
        bool whole = true;
        double frontier = -1; // the pixel where the calls made end, or the calls made
        friend bool operator==(const CallsKey&, const CallsKey&) = default;
    };
    CallsKey KeyNow() const;
    QImage calls_;
    CallsKey callsKey_;
    QTimer paintLater_;
    QTimer tellLater_;
    QElapsedTimer sincePaint_;
    qint64 paintNs_ = 0; // what the last paint took

    const knight::SearchTree* tree_ = nullptr;
    TreeMarks marks_;
    double left_ = 0;
    double scale_ = 1;
    bool whole_ = true; // the whole tree in view, kept so as the window's size changes
    QPoint pressedAt_;
    double pressedLeft_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    QElapsedTimer movedByUser_;
    knight::TreeNode hovered_ = knight::NoNode;
};
