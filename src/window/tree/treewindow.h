// "Дерево поиска": a window of its own beside the main window that draws the tree of calls the
// search walked, for the run a replay shows (the step window's: the main run or a lesson
// board). The stack of calls at the replay's step is its bold path; a click sends the replay to
// the step where a call began. The tree is built when the window first shows a run and let go
// as soon as the run behind the replay changes.
#pragma once

#include "run/searchtree.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class ReplayControl;
class TreeView;

class TreeWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own owned by `parent`, empty until it is opened, that follows and moves
    // `replay`.
    TreeWindow(QWidget* parent, ReplayControl& replay);
    ~TreeWindow() override;

    // Shows the tree of the replay's run, or an empty picture, and raises the window.
    void Open();

    TreeView* View() const { return view_; }
    // The tree shown, nullptr while there is none.
    const knight::SearchTree* Tree() const { return tree_.get(); }
    // The counters under the tree, as shown.
    QString Counters() const;

    // Asks for the file to save the picture in; an empty text when the user gave up. A save
    // dialog unless a test puts its own here.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // Writes the tree as on screen to `fileName`: SVG when the name ends in ".svg", the whole
    // tree on one landscape A4 page when it ends in ".pdf", otherwise PNG at the screen's pixel
    // ratio. Replaces the file whole or not at all; reports a failure
    // and returns false.
    bool SavePicture(const QString& fileName);
    QByteArray PictureBytes(const QString& fileName) const;

public slots:
    void SaveAs();

private:
    void Load();
    void ResultsChanged();
    void ShowStep(std::int32_t step);
    void ShowCounters();

    ReplayControl& replay_;
    std::unique_ptr<knight::SearchTree> tree_;
    TreeView* view_;
    QLabel* counters_;
    QCheckBox* whole_;
    QLabel* hint_;
    QPushButton* saveButton_;
    QAction* saveAction_;
    bool stale_ = true; // the tree is not of the replay's run; build it before showing
    FileChooser chooseFile_;
    ErrorReport errorReport_;
};
