// Saving a picture to a file the user chose: the dialog that asks for the name, a write that
// replaces the file whole or leaves it as it was, and the messages that name the file.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDialog;
class QWidget;

// A save dialog titled `title` for `suggested`, offering PNG and SVG, and PDF too when
// `offerPdf`. It asks before replacing a file, the name with its added suffix included, and names
// that file as plain text, as AskToReplace does. Qt's own dialog, in Russian, dates included.
// A name longer than a folder takes is told in the dialog, beside the save button it greys out.
QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  bool offerPdf = false);

// The step window's save dialog for `suggested`: a worksheet's, a PDF alone, when the name
// suggested is a PDF (the step window suggests PDF for worksheets only); otherwise a picture's
// as NewPictureSaveDialog makes it, titled «Сохранить рисунок», PDF included for a handout.
QFileDialog* NewStepSaveDialog(QWidget* parent, const QString& suggested);

// The worksheet's file for the name `chosen` in its save dialog: the name itself when it ends
// in ".pdf", otherwise the name with ".pdf" added. The dialog asks about this very name before
// it replaces a file.
QString WorksheetFileName(const QString& chosen);

// Asks over `parent` whether the existing file `fileName` is to be replaced, naming it as
// ShownFileName shows it; No unless the user says Yes.
bool AskToReplace(QWidget* parent, const QString& title, const QString& fileName);

// A file name as a message shows it: letters of every script as they are, anything that could
// act on the display or hide (control and format characters, a right-to-left override) as its
// code, and never read as markup.
QString ShownFileName(const QString& fileName);

// Shows `message` in an error box over `parent`, as plain text whatever it holds: a file name in
// it may look like markup, and markup could make Qt load and draw any file.
void ShowPlainError(QWidget* parent, const QString& title, const QString& message);
// The same box, opened without waiting for its button, and gone once it is pressed: for where an
// event loop cannot be nested (a web page). Returns at once.
void OpenPlainError(QWidget* parent, const QString& title, const QString& message);

// What a save writes, as the messages name it.
enum class Saved { Picture, Worksheet };

// The sentence that tells the user why a picture, or a worksheet, was not saved in `fileName`.
QString SaveFailureMessage(const QString& fileName, const QString& reason,
                           Saved what = Saved::Picture);

// Whether the name asks for SVG, or for PDF; anything else is written as PNG.
bool IsSvgFileName(const QString& fileName);
bool IsPdfFileName(const QString& fileName);

// Writes `bytes` to `fileName` through a temporary file in the same folder, which takes the
// name only once everything is written and on the disk: an existing file is either replaced
// whole or left as it was. Returns the reason for a failure in the program's own Russian words,
// the same as for any other file, or an empty text.
QString WriteWholeFile(const QString& fileName, const QByteArray& bytes);
