#include "tform1.h"

#include "engine/runstate.h"
#include "report/htmlreport.h"
#include "run/allmoves.h"
#include "run/browse.h"
#include "run/keyfilter.h"
#include "run/searchrun.h"

#include "focusring.h"
#include "gridvoice.h"
#include "repaintpacer.h"
#include "scrollbarkeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>

#include <exception>

namespace {

// Widths of the first four columns of both grids. The last column takes the rest of the width,
// 25 pixels or a little more, so that no blank strip is left at the grid's right edge; the rows
// share the height.
constexpr int GridColumnWidths[] = {26, 26, 24, 25};

// Shows the wait cursor for as long as it lives: a run or an export takes the window's thread,
// and the user must see why the window does not answer.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetUpGrid(QTableWidget* grid) {
    // The headers stay hidden, but a screen reader reads a cell by them: named after the board's
    // files and ranks, grid row 0 being rank 5, a cell reads as its square ("c", "3").
    grid->setHorizontalHeaderLabels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                     QStringLiteral("d"), QStringLiteral("e")});
    grid->setVerticalHeaderLabels({QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                   QStringLiteral("2"), QStringLiteral("1")});
    QHeaderView* columns = grid->horizontalHeader();
    QHeaderView* rows = grid->verticalHeader();
    columns->setMinimumSectionSize(1);
    rows->setMinimumSectionSize(1);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    grid->ensurePolished(); // the frame width is the style's
    int rest = grid->width() - 2 * grid->frameWidth();
    for (int c = 0; c < static_cast<int>(std::size(GridColumnWidths)); ++c) {
        columns->resizeSection(c, GridColumnWidths[c]);
        rest -= GridColumnWidths[c];
    }
    columns->resizeSection(grid->columnCount() - 1, rest);
    rows->setSectionResizeMode(QHeaderView::Stretch);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto* item = new SquareCell(grid->horizontalHeaderItem(c)->text() +
                                        grid->verticalHeaderItem(r)->text());
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
}

// Assistive technology sees a plain top-level widget as a mere filler; the main window is the
// program's frame.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Timer1(new QTimer(this)), Timer2(new QTimer(this)) {
    static const bool accessibleAsFrame = (QAccessible::installFactory(MainWindowAccessible), true);
    (void)accessibleAsFrame;
    setupUi(this);

    // What the form file cannot hold: pixel font heights, the labels' own widths, grid sections.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    setFont(font);
    font.setPixelSize(24);
    Edit1->setFont(font);
    Label2->setText(QString::fromLatin1(knight::HomePageUrl));
    for (QLabel* label : findChildren<QLabel*>())
        label->resize(label->sizeHint().width(), label->height()); // labels fit their text
    SetUpGrid(StringGrid1);
    SetUpGrid(StringGrid2);
    voice_ = new GridVoice(*this, StringGrid1, StringGrid2, ScrollBar1, ScrollBar2);
    // The replay and the browser change the grids and the edits at every tick, up to a thousand
    // times a second; the screen shows sixty of them.
    new RepaintPacer(this);
    move(18, 10);

    // The keyboard. Tab is Qt's: no control keeps it (tabKeyNavigation and tabChangesFocus in the
    // form file). The style marks the focus on the edits and the buttons only, so the memos, the
    // grids and the scroll bars get a ring over their frame.
    for (QWidget* control : std::initializer_list<QWidget*>{Memo1, Memo2, StringGrid1, ScrollBar1,
                                                            StringGrid2, ScrollBar2})
        FocusRing::Install(control);
    ScrollBarKeys::Install(ScrollBar1);
    ScrollBarKeys::Install(ScrollBar2);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);

    errorReport_ = [this](const QString& message) {
        // A message may hold a file name or a typed text: plain text, never markup, from the
        // start (a text given before its format would be parsed as markup once).
        QMessageBox box(QMessageBox::Critical, windowTitle(), QString(), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.setText(message);
        box.exec();
    };

    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::ScrollBar2Change);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    replayRunningNotifier_ = Timer2->bindableActive().addNotifier(
        [this] { emit replayRunningChanged(Timer2->isActive()); });
    replayIntervalNotifier_ = Timer2->bindableInterval().addNotifier(
        [this] { emit replayIntervalChanged(Timer2->interval()); });

    FormCreate();
}

TForm1::~TForm1() {
    delete voice_;
}

template <class Body> void TForm1::Guarded(Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        errorReport_(QString::fromUtf8(e.what()));
    } catch (...) {
        errorReport_(QStringLiteral("Непредвиденная ошибка"));
    }
}

// --- Window operations of the run and the export ---

std::string TForm1::Edit1Text() const {
    return Edit1->text().toStdString();
}

QTableWidget* TForm1::GridOf(Grid grid) const {
    return grid == Grid::StringGrid1 ? StringGrid1 : StringGrid2;
}

void TForm1::ClearGridCell(Grid grid, int col, int row) {
    GridOf(grid)->item(row, col)->setText(QString());
}

void TForm1::ClearMemo2() {
    Memo2->clear();
}

void TForm1::AddMemo2Line(std::string_view line) {
    Memo2->appendPlainText(Utf8(line));
}

void TForm1::SetBoxText(Box box, std::string_view text) {
    QLineEdit* edit = box == Box::Edit2 ? Edit2 : box == Box::Edit3 ? Edit3 : Edit4;
    edit->setText(Utf8(text));
}

void TForm1::SetTimerEnabled(Timer timer, bool enabled) {
    QTimer* t = timer == Timer::Timer1 ? Timer1 : Timer2;
    // Switching on a timer that already runs must not restart its countdown.
    if (!enabled)
        t->stop();
    else if (!t->isActive())
        t->start();
}

void TForm1::SetButton1Caption(std::string_view caption) {
    Button1->setText(Utf8(caption));
}
void TForm1::SetButton1Visible(bool visible) {
    Button1->setVisible(visible);
}
void TForm1::SetButton1Enabled(bool enabled) {
    Button1->setEnabled(enabled);
}
void TForm1::SetButton2Caption(std::string_view caption) {
    Button2->setText(Utf8(caption));
}

// --- Showing recorded paths ---

void TForm1::ShowStep(QTableWidget* grid, std::int32_t s) {
    for (int m = 1; m <= knight::SquareCount; ++m) {
        const knight::Square square = knight::State.StepHistory.At(s, m);
        const int col = square.col;
        const int row = square.row;
        if (col >= 1 && col <= knight::BoardSize && row >= 1 && row <= knight::BoardSize)
            grid->item(knight::BoardSize - row, col - 1)->setText(QString::number(m));
    }
}

void TForm1::ShowSolution() {
    const std::int32_t step = knight::State.SolutionSteps[knight::State.ShownSolution];
    Edit2->setText(QStringLiteral("Решение  ") + QString::number(knight::State.ShownSolution));
    Edit4->setText(QStringLiteral("Ход  ") + QString::number(step));
    ShowStep(StringGrid1, step);
    emit solutionShown(knight::State.ShownSolution);
}

void TForm1::ShowReplayStep(std::int32_t s) {
    for (int col = 0; col < knight::BoardSize; ++col)
        for (int row = 0; row < knight::BoardSize; ++row)
            ClearGridCell(Grid::StringGrid2, col, row);
    knight::State.ReplayStep = s;
    Edit3->setText(QStringLiteral("Ход ") + QString::number(s));
    ShowStep(StringGrid2, s);
    emit replayStepShown(s);
}

void TForm1::JumpReplayTo(std::int32_t s) {
    SetTimerEnabled(Timer::Timer2, false);
    ShowReplayStep(s);
}

// --- Handlers ---

void TForm1::FormCreate() {
    Button1->hide();
    Button1->setEnabled(false);
    Button1->setText(QString());
}

int TForm1::KeyCode(const QKeyEvent& event) {
    // Qt's text() for control keys differs between platforms, so the keys that matter are
    // read from key() and the modifiers first.
    const int key = event.key();
    if (key == Qt::Key_Backspace)
        return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    // Tab and Backtab move the focus between controls; they type nothing into the box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete)
        return -1;
    const QString text = event.text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.front().unicode();
    return text.size() == 1 && c < 128 ? c : 255;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int code = KeyCode(*static_cast<QKeyEvent*>(event));
        if (code < 0)
            return false;
        unsigned char key = static_cast<unsigned char>(code);
        Edit1KeyPress(key);
        return key == 0; // a discarded key is eaten here and never reaches the box
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Edit1KeyPress(unsigned char& key) {
    const std::size_t length = static_cast<std::size_t>(Edit1->text().toUtf8().size());
    switch (knight::FilterStartSquareKey(key, length)) {
    case knight::KeyAction::Discard:
        key = 0;
        emit startSquareRefused(false);
        break;
    case knight::KeyAction::Pass:
        break;
    case knight::KeyAction::Run:
        Guarded([this] {
            BusyCursor busy;
            knight::RunSearch(*this);
        });
        emit resultsChanged(); // after a failed run too: its ResetAll has emptied the results
        break;
    case knight::KeyAction::Focus:
        Edit1->setFocus();
        emit startSquareRefused(true);
        break;
    }
}

void TForm1::Edit1Change() {
    Guarded([this] { knight::ResetAll(*this); });
    emit resultsChanged();
}

void TForm1::Button1Click() {
    Guarded([this] {
        BusyCursor busy;
        knight::WriteAllMoves(*this);
    });
}

void TForm1::Button2Click() {
    if (Button2->text() != QString::fromUtf8(knight::Button2StopCaption)) {
        Button2->setText(QString::fromUtf8(knight::Button2StopCaption));
        SetTimerEnabled(Timer::Timer1, true);
    } else {
        Button2->setText(QString::fromUtf8(knight::Button2StartCaption));
        SetTimerEnabled(Timer::Timer1, false);
    }
}

void TForm1::Button3Click() {
    if (knight::PreviousSolution())
        ShowSolution();
}

void TForm1::Button4Click() {
    if (knight::NextSolution())
        ShowSolution();
}

void TForm1::Timer1Timer() {
    Button4Click();
}

void TForm1::ScrollBar1Change() {
    Timer1->setInterval(knight::BrowserInterval(ScrollBar1->value()));
}

void TForm1::SetReplayInterval(int ms) {
    ScrollBar2->setValue(ms); // the bar keeps it within its range and sets Timer2 in turn
}

int TForm1::MinimumReplayInterval() const {
    return ScrollBar2->minimum();
}

int TForm1::MaximumReplayInterval() const {
    return ScrollBar2->maximum();
}

void TForm1::ScrollBar2Change() {
    Timer2->setInterval(ScrollBar2->value());
}

void TForm1::Timer2Timer() {
    ShowReplayStep(knight::NextReplayStep(knight::State.ReplayStep));
}
