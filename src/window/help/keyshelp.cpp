/*
 * Builds a window's key help as plain text from constant tables and shows it in a dialog. Attach
 * puts an F1 action on a widget; triggering it calls Show, which makes a new dialog and fills it
 * from Text. Text finds the table through HelpOf and formats its entries through Line. The tables
 * are never changed, so calls do not depend on one another.
 */
#include "keyshelp.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// One key and what it does there.
struct KeyLine {
    const char* keys;
    // Empty for a heading, which Line prints without a dash; never null, since Line reads the
    // first character.
    const char* what;
};

// The list only refers to its entries; their array lives as long as the constant it initialises,
// so HelpOf can hand out references freely.
struct Help {
    const char* title;
    std::initializer_list<KeyLine> lines;
};

// The keys that every window shares, at the end of each help.
constexpr KeyLine EveryWindow[] = {
    {"F1", "эта справка"},
    {"F2", "обзор поиска (после поиска)"},
    {"F3", "шаг поиска (после поиска)"},
    {"F4", "дерево поиска (после поиска)"},
};

// The order here is the order on screen. A key may recur under different headings: «Пробел» stops
// the tours on the upper board but pauses the replay on the lower one.
const Help MainHelp = {
    "Главное окно",
    {
        {"a1…e5, затем Enter", "в начальном поле: поиск всех решений с этого поля"},
        {"Backspace", "в начальном поле: стереть поле и все итоги"},
        {"Tab, Shift+Tab", "к следующему, предыдущему элементу окна"},
        {"Верхняя доска (решения):", ""},
        {"Пробел", "остановить или снова пустить показ решений, как кнопки «Стоп» и «Пуск»"},
        {"Влево, Вправо", "предыдущее, следующее решение, как кнопки «<<» и «>>»"},
        {"Home, End", "первое, последнее решение"},
        {"Ctrl+G", "перейти к решению по номеру"},
        {"Нижняя доска (повтор поиска):", ""},
        {"Пробел", "пауза или продолжение повтора"},
        {"Влево, Вправо", "на шаг назад, вперёд"},
        {"PageUp, PageDown", "на 1000 шагов назад, вперёд"},
        {"Home, End", "первый, последний шаг"},
        {"Вверх, Вниз", "к шагу предыдущего, следующего найденного решения"},
        {"Ctrl+G", "перейти к шагу по номеру"},
        {"Полосы скорости:", ""},
        {"Влево, Вправо, Home, End", "быстрее, медленнее, самая большая и самая малая скорость"},
        {"Ctrl+стрелки", "на доске: по клеткам, каждая называется («c3: ход 13»)"},
        {"Клавиша меню, Shift+F10", "на доске: меню тех же действий с их клавишами"},
    },
};

const Help OverviewHelp = {
    "Обзор поиска",
    {
        {"Колесо мыши", "крупнее или мельче вокруг указателя"},
        {"Home", "снова весь поиск"},
        {"Ctrl+S", "сохранить рисунок (PNG или SVG)"},
        {"Escape", "закрыть окно"},
    },
};

const Help StepHelp = {
    "Шаг поиска",
    {
        {"Пробел", "пауза или продолжение повтора"},
        {"Влево, Вправо", "на шаг назад, вперёд"},
        {"PageUp, PageDown", "на 1000 шагов назад, вперёд"},
        {"Home, End", "первый, последний шаг"},
        {"Вверх, Вниз", "к шагу предыдущего, следующего найденного решения"},
        {"Ctrl+G", "перейти к шагу по номеру"},
        {"Плюс, Минус", "медленнее, быстрее: 1, 2, 5, 10 … 5000 мс на шаг"},
        {"1–8", "в «Угадай шаг»: ответ — номер прыжка"},
        {"Backspace", "в «Угадай шаг»: ответ «назад»"},
        {"Ctrl+Плюс, Ctrl+Минус, Ctrl+0", "крупнее, мельче, обычный размер"},
        {"F11", "во весь экран и обратно"},
        {"Ctrl+S", "сохранить рисунок (PNG, SVG или лист PDF)"},
        {"Tab", "от доски к кнопкам, остановкам, коду и стеку вызовов"},
        {"Escape", "выйти из полноэкранного режима или закрыть окно"},
    },
};

const Help TreeHelp = {
    "Дерево поиска",
    {
        {"Колесо мыши, Ctrl+Плюс, Ctrl+Минус", "крупнее, мельче"},
        {"Home", "снова всё дерево"},
        {"Ctrl+S", "сохранить рисунок"},
        {"Escape", "закрыть окно"},
    },
};

// Tree leaves the switch for the final return, so every path returns a table. Without a default, a
// compiler can warn about a window that has no case here.
const Help& HelpOf(keyshelp::Window window) {
    switch (window) {
    case keyshelp::Window::Main:
        return MainHelp;
    case keyshelp::Window::Overview:
        return OverviewHelp;
    case keyshelp::Window::Step:
        return StepHelp;
    case keyshelp::Window::Tree:
        break;
    }
    return TreeHelp;
}

// {"F1", "эта справка"} gives «F1 — эта справка»; a heading such as «Полосы скорости:» comes out
// as it stands.
QString Line(const KeyLine& line) {
    const QString keys = QString::fromUtf8(line.keys);
    return *line.what == '\0' ? keys : keys + QStringLiteral(" — ") + QString::fromUtf8(line.what);
}

} // namespace

// For Tree this gives ten lines: the title, its four entries, the shared heading and the four
// shared keys. Joining leaves no line break at the end, so the caret meets no empty last line.
QString keyshelp::Text(Window window) {
    const Help& help = HelpOf(window);
    QStringList lines{QStringLiteral("Клавиши окна «%1»").arg(QString::fromUtf8(help.title))};
    for (const KeyLine& line : help.lines)
        lines << Line(line);
    lines << QStringLiteral("Во всех окнах:");
    for (const KeyLine& line : EveryWindow)
        lines << Line(line);
    return lines.join(QLatin1Char('\n'));
}

// Call it once per window: two enabled F1 actions in one window make the shortcut ambiguous, and
// Qt then triggers neither. The widget owns the action, and the connection ends with the widget,
// so the captured pointer is not used after it is gone.
void keyshelp::Attach(QWidget* widget, Window window) {
    auto* action = new QAction(QStringLiteral("Справка по клавишам"), widget);
    action->setObjectName(QStringLiteral("KeysHelpAction"));
    action->setShortcut(Qt::Key_F1);
    action->setShortcutContext(Qt::WindowShortcut);
    widget->addAction(action);
    QObject::connect(action, &QAction::triggered, widget,
                     [widget, window] { Show(widget, window); });
}

QWidget* keyshelp::Show(QWidget* parent, Window window) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("KeysHelp"));
    // Without this, closed dialogs would stay alive as children until the parent is destroyed. The
    // returned pointer is therefore valid only until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Справка: клавиши — ") +
                           QString::fromUtf8(HelpOf(window).title));
    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName(QStringLiteral("KeysHelpText"));
    text->setAccessibleName(dialog->windowTitle());
    text->setReadOnly(true);
    // Read-only, but with a caret, so that the arrows walk it line by line.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setPlainText(Text(window));
    text->setTabChangesFocus(true);
    text->setMinimumSize(560, 360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so the box reports it through rejected. Closing and Escape both
    // end in finished, which the connection below relies on.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Back to the window asked about, where the focus was, even where no window manager hands it
    // back.
    QObject::connect(dialog, &QDialog::finished, parent, [parent] { parent->activateWindow(); });
    dialog->show();
    dialog->activateWindow();
    text->setFocus();
    return dialog;
}
