#include "companionplace.h"

#include "settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

qint64 Area(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<qint64>(r.width()) * r.height();
}

// The screen `r` overlaps most, or nothing when it overlaps none.
std::optional<QRect> ScreenUnder(const QRect& r, const QList<QRect>& screens) {
    std::optional<QRect> best;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const qint64 area = Area(screen.intersected(r));
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// `r` shrunk to fit `screen` where it is larger, then moved the least that puts it inside.
QRect Within(const QRect& r, const QRect& screen) {
    const QSize size = r.size().boundedTo(screen.size());
    const int x = std::clamp(r.x(), screen.left(), screen.right() - size.width() + 1);
    const int y = std::clamp(r.y(), screen.top(), screen.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

enum class Side { Right, Left, Below, Above };

// Beside the main window on one side, where the side has room for the companion or nearly:
// level with its top on the right or the left, level with its left edge below or above.
std::optional<QRect> Beside(const CompanionLayout& l, const QRect& screen, Side side) {
    const QSize wanted = l.wanted.boundedTo(screen.size());
    const bool across = side == Side::Right || side == Side::Left;
    const int room = side == Side::Right   ? screen.right() - l.main.right()
                     : side == Side::Left  ? l.main.left() - screen.left()
                     : side == Side::Below ? screen.bottom() - l.main.bottom()
                                           : l.main.top() - screen.top();
    const int length = across ? wanted.width() : wanted.height();
    if (room < (length * 9 + 9) / 10)
        return std::nullopt;
    const QSize size = across ? QSize(std::min(length, room), wanted.height())
                              : QSize(wanted.width(), std::min(length, room));
    const int x = side == Side::Right ? l.main.right() + 1
                  : side == Side::Left
                      ? l.main.left() - size.width()
                      : std::clamp(l.main.left(), screen.left(), screen.right() - size.width() + 1);
    const int y = side == Side::Below ? l.main.bottom() + 1
                  : side == Side::Above
                      ? l.main.top() - size.height()
                      : std::clamp(l.main.top(), screen.top(), screen.bottom() - size.height() + 1);
    return QRect(QPoint(x, y), size);
}

bool CoversAny(const QRect& place, const QList<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&place](const QRect& o) { return place.intersects(o); });
}

// Over part of the main window: in one of the bands of the screen around `keep`, the one that
// takes the largest companion, and there where it covers the least of the main window.
QRect Over(const CompanionLayout& l, const QRect& screen) {
    std::array<QRect, 4> bands{screen, QRect(), QRect(), QRect()};
    if (screen.intersects(l.keep)) {
        bands = {QRect(QPoint(l.keep.right() + 1, screen.top()), screen.bottomRight()),
                 QRect(QPoint(screen.left(), l.keep.bottom() + 1), screen.bottomRight()),
                 QRect(screen.topLeft(), QPoint(l.keep.left() - 1, screen.bottom())),
                 QRect(screen.topLeft(), QPoint(screen.right(), l.keep.top() - 1))};
    }
    QRect best;
    qint64 bestArea = 0;
    qint64 bestCover = 0;
    for (const QRect& band : bands) {
        if (band.isEmpty())
            continue;
        const QSize size = l.wanted.boundedTo(band.size());
        const int level = std::clamp(l.main.top(), band.top(), band.bottom() - size.height() + 1);
        for (const int x : {band.right() - size.width() + 1, band.left()}) {
            for (const int y : {level, band.top(), band.bottom() - size.height() + 1}) {
                const QRect place(QPoint(x, y), size);
                const qint64 area = Area(place);
                const qint64 cover = Area(place.intersected(l.main));
                if (area > bestArea || (area == bestArea && cover < bestCover)) {
                    best = place;
                    bestArea = area;
                    bestCover = cover;
                }
            }
        }
    }
    return best;
}

} // namespace

std::optional<QRect> RememberedPlace(const QVariant& value, QSize least) {
    // Far beyond any desktop, a place is a corrupt one, and the rule's sums would overflow.
    constexpr int Farthest = 1 << 20;
    if (value.typeId() != QMetaType::QRect)
        return std::nullopt;
    const QRect r = value.toRect();
    if (r.isEmpty() || std::abs(r.x()) > Farthest || std::abs(r.y()) > Farthest ||
        r.width() > Farthest || r.height() > Farthest)
        return std::nullopt;
    return QRect(r.topLeft(), r.size().expandedTo(least));
}

QRect CompanionPlace(const CompanionLayout& l) {
    if (l.remembered.has_value()) {
        if (const std::optional<QRect> screen = ScreenUnder(*l.remembered, l.screens))
            return Within(*l.remembered, *screen);
    }
    if (l.screens.isEmpty())
        return {l.main.topRight() + QPoint(1, 0), l.wanted};
    const QRect screen = ScreenUnder(l.main, l.screens).value_or(l.screens.front());

    std::optional<QRect> beside;
    for (const Side side : {Side::Right, Side::Left, Side::Below, Side::Above}) {
        const std::optional<QRect> place = Beside(l, screen, side);
        if (place.has_value() && !CoversAny(*place, l.others))
            return *place;
        if (!beside.has_value())
            beside = place;
    }
    if (beside.has_value())
        return *beside;
    return Over(l, screen);
}

namespace {

QString SettingsKey(const QWidget& window) {
    return QStringLiteral("Places/") + window.objectName();
}

// Keeps the window's place in the settings: when it is hidden, closed or destroyed with the main
// window, and when the program ends with the window open.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& window, QMargins frame)
        : QObject(&window), window_(window), frame_(frame) {
        window.installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (window_.isVisible())
                Keep();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Hide && !window_.isMinimized())
            Keep();
        return false;
    }

private:
    void Keep() {
        // Full screen or maximised is a state, not a place: the place is where it returns to.
        const bool normal = !(window_.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized));
        const QRect place =
            normal ? window_.frameGeometry() : window_.normalGeometry().marginsAdded(frame_);
        WriteSetting(SettingsKey(window_), place);
    }

    QWidget& window_;
    QMargins frame_;
};

} // namespace

void PlaceCompanion(QWidget& window, const QWidget& main, const std::function<QRect()>& keep) {
    // The companion is not on screen yet, so its frame is not known: it gets the same frame as
    // the main window, from the same window manager.
    const QRect outer = main.frameGeometry();
    const QRect inner = main.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());

    CompanionLayout layout;
    layout.main = outer;
    layout.keep = keep();
    for (const QScreen* screen : QGuiApplication::screens())
        layout.screens.append(screen->availableGeometry());
    layout.wanted = window.size().grownBy(frame);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->parentWidget() == &main && other->isVisible())
            layout.others.append(other->frameGeometry());
    }
    // The window's own minimum, and never less than a window one can see and take hold of.
    const QSize least = window.minimumSize().expandedTo(QSize(200, 150)).grownBy(frame);
    layout.remembered = RememberedPlace(ReadSetting(SettingsKey(window)), least);

    const QRect place = CompanionPlace(layout);
    window.resize(place.size().shrunkBy(frame));
    window.move(place.topLeft()); // a window's position is that of its frame
    new PlaceKeeper(window, frame);
}
