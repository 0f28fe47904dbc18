// Qt's own texts in Russian, as the program shows them: key names in the grids' menus, the
// buttons of the number dialogs and of the save dialog, the save dialog's dates, and Qt's
// translations taken from the folder they are in. Runs on Qt's offscreen platform.
#include "companions.h"
#include "gridkeys.h"
#include "overviewwindow.h"
#include "qttranslation.h"
#include "support/workdir.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// The texts of a dialog's buttons, without their mnemonic marks.
QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(knight::InstallQtTranslation()); }

    void fromTheTranslationsFolder_data();
    void fromTheTranslationsFolder();
    void menusShowRussianKeyNames();
    void dialogsSpeakRussian();
    void saveDialogWritesDatesTheRussianWay();
};

void TranslationTest::fromTheTranslationsFolder_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("found");
    // Where the program is built, tools/deps.sh has put them into Qt's own folder.
    QTest::newRow("Qt's translations folder")
        << QLibraryInfo::path(QLibraryInfo::TranslationsPath) << true;
    QTest::newRow("a folder without them") << QStringLiteral("/nonexistent/translations") << false;
}

void TranslationTest::fromTheTranslationsFolder() {
    QFETCH(QString, directory);
    QFETCH(bool, found);
    QCOMPARE(knight::InstallQtTranslation(directory), found);
    // A failed load leaves the translator installed before in place.
    QCOMPARE(QCoreApplication::translate("QShortcut", "Space"), QStringLiteral("Пробел"));
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Options:"),
             QStringLiteral("Параметры:"));
}

void TranslationTest::menusShowRussianKeyNames() {
    TForm1 form;
    const GridKeys* keys = &Wire(form).Keys();
    QVERIFY(keys != nullptr);
    QStringList names;
    for (const QMenu* menu : {keys->BrowserMenu(), keys->ReplayMenu()})
        for (const QAction* action : menu->actions())
            if (!action->shortcut().isEmpty())
                names << action->shortcut().toString(QKeySequence::NativeText);
    // Every key of both menus, once each, in the order of the menus.
    names.removeDuplicates();
    QCOMPARE(names, QStringList({"Пробел", "Влево", "Вправо", "Home", "End", "Ctrl+G", "PgUp",
                                 "PgDown", "Вверх", "Вниз", "F2", "F3", "F4"}));
}

void TranslationTest::dialogsSpeakRussian() {
    QInputDialog number;
    number.setInputMode(QInputDialog::TextInput);
    number.show();
    QVERIFY(QTest::qWaitForWindowExposed(&number));
    QVERIFY2(ButtonTexts(number).contains(QStringLiteral("Отмена")),
             qPrintable(ButtonTexts(number).join(", ")));

    knight::testing::ScopedWorkDir dir;
    const std::unique_ptr<QFileDialog> save(OverviewWindow::NewSaveDialog(
        nullptr, QString::fromStdString((dir.Path() / "shape.png").string())));
    save->show();
    QVERIFY(QTest::qWaitForWindowExposed(save.get()));
    QStringList labels;
    for (const QLabel* label : save->findChildren<QLabel*>())
        labels << label->text().remove(QLatin1Char('&'));
    QVERIFY2(labels.contains(QStringLiteral("Имя файла:")), qPrintable(labels.join(", ")));
    QVERIFY(ButtonTexts(*save).contains(QStringLiteral("Сохранить")));
    QVERIFY(ButtonTexts(*save).contains(QStringLiteral("Отмена")));
}

void TranslationTest::saveDialogWritesDatesTheRussianWay() {
    knight::testing::ScopedWorkDir dir;
    const QString file = QString::fromStdString((dir.Path() / "old.png").string());
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    }
    const std::unique_ptr<QFileDialog> save(OverviewWindow::NewSaveDialog(nullptr, file));
    save->setViewMode(QFileDialog::Detail);
    save->show();
    QVERIFY(QTest::qWaitForWindowExposed(save.get()));
    auto* view = save->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view != nullptr);
    const QAbstractItemModel* model = view->model();
    QTRY_COMPARE(model->rowCount(view->rootIndex()), 1);
    const QModelIndex name = model->index(0, 0, view->rootIndex());
    QCOMPARE(name.data().toString(), QStringLiteral("old.png"));
    const QString date = model->index(0, 3, view->rootIndex()).data().toString();
    QCOMPARE(date, QLocale(QLocale::Russian, QLocale::Russia)
                       .toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
