#pragma once
#include <QString>
#include <QStringList>

class Model;

// Opening places in the desktop's file manager for the model's flows: when nothing could be
// opened the model shows an error naming the place, never silence; the next place opened takes
// that error away.
namespace FileManager {

void openFolder(Model& model, const QString& folder);
void openFile(Model& model, const QString& file); // in its default application
void reveal(Model& model, const QStringList& paths);

} // namespace FileManager
