// Saving a picture to a file the user chose: the dialog that asks for the name, and a write
// that replaces the file whole or leaves it as it was.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDialog;
class QWidget;

// A save dialog titled `title` for `suggested`, offering PNG and SVG, and PDF too when
// `offerPdf`. It asks before replacing a file, the name with its added suffix included. Qt's own
// dialog, in Russian, dates included.
QFileDialog* NewPictureSaveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  bool offerPdf = false);

// Whether the name asks for SVG, or for PDF; anything else is written as PNG.
bool IsSvgFileName(const QString& fileName);
bool IsPdfFileName(const QString& fileName);

// Writes `bytes` to `fileName` through a temporary file in the same folder, which takes the
// name only once everything is written: an existing file is either replaced whole or left as
// it was. Returns the reason for a failure, or an empty text.
QString WriteWholeFile(const QString& fileName, const QByteArray& bytes);
