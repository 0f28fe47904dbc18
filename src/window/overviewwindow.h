// "Обзор поиска": a window of its own beside the main window that draws the whole search of the
// last run, follows the replay's step and sends a clicked step to the replay. It holds a copy
// of the run's shape taken when it is opened, and lets go of it as soon as the main window's
// results change.
#pragma once

#include <QWidget>

#include <functional>

class OverviewPlot;
class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class TForm1;

class OverviewWindow : public QWidget {
    Q_OBJECT

public:
    // A window owned by `form`, empty until it is opened.
    explicit OverviewWindow(TForm1* form);

    // Shows the overview of the form's last run, making it first if need be, and raises it.
    static OverviewWindow* Open(TForm1* form);
    // Whether the form holds a run that went to its end, the only kind there is to draw.
    static bool HasRun();

    OverviewPlot* Plot() const { return plot_; }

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
    void Load();           // the form's last run, or the empty picture after a reset
    void ResultsChanged(); // the form's run is gone or replaced
    void ShowPointer(int column);

    TForm1* form_;
    OverviewPlot* plot_;
    QLabel* status_;
    QPushButton* saveButton_;
    QAction* saveAction_;
    QAction* wholeAction_;
    QMenu* menu_;
    bool stale_ = true; // the picture is not of the form's current run; load it before showing
    FileChooser chooseFile_;
    ErrorReport errorReport_;
};

// The main window's way to the overview: a "Обзор поиска" action on F2, anywhere in `form`,
// enabled while there is a run to draw. The form owns it; its context menus may list it too.
QAction* AttachOverview(TForm1* form);
