// "Обзор поиска": a window of its own beside the main window that draws the whole search of the
// last run, follows the replay's step and sends a clicked step to the replay. It holds a copy
// of the run's shape taken when it is opened, and lets go of it as soon as the run behind the
// replay changes.
#pragma once

#include <QWidget>

#include <functional>

class Announcer;
class OverviewPlot;
class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class ReplayControl;

class OverviewWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own owned by `parent`, empty until it is opened, that follows and moves
    // `replay`.
    OverviewWindow(QWidget* parent, ReplayControl& replay);

    // Shows the overview of the last finished run, or an empty one, and raises it.
    void Open();

    OverviewPlot* Plot() const { return plot_; }
    // What a screen reader is told of the picture: the run (start square, steps, tours) and the
    // replay's step.
    QString PlotDescription() const;

    // Asks for the file to save the picture in, having asked before replacing one; an empty
    // text when the user gave up. The standard one is a save dialog; tests put their own here.
    using FileChooser = std::function<QString(const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Shows why the picture could not be saved: a message box unless a test says otherwise.
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // The standard save dialog for `suggested`: PNG or SVG, and it asks before replacing a
    // file, the name with its added suffix included.
    static QFileDialog* NewSaveDialog(QWidget* parent, const QString& suggested);
    // Writes the picture as on screen to `fileName`, as SVG when the name ends in ".svg" and as
    // PNG otherwise, replacing the file whole or not at all. Reports a failure and returns false.
    bool SavePicture(const QString& fileName);
    // What SavePicture writes for `fileName`: the PNG at the screen's pixel ratio, or the SVG.
    QByteArray PictureBytes(const QString& fileName) const;

public slots:
    void SaveAs();

private:
    void Load();           // the last finished run, or the empty picture after a reset
    void ResultsChanged(); // the replay's run is gone or replaced
    void ShowPointer(int column);

    ReplayControl& replay_;
    OverviewPlot* plot_;
    QLabel* status_;
    QPushButton* saveButton_;
    QAction* saveAction_;
    QAction* wholeAction_;
    QMenu* menu_;
    bool stale_ = true; // the picture is not of the current run; load it before showing
    QString caption_;   // the run's start square and counts; empty without a run
    Announcer* plotVoice_ = nullptr;
    FileChooser chooseFile_;
    ErrorReport errorReport_;
};
