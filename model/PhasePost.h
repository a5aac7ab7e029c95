#pragma once
#include <QPointer>
#include <QString>

#include <optional>

class Model;

// Phase and progress of an export stage, callable from any thread: the change is only posted
// to the main thread and dropped there once the model is gone. Take `model` on the main thread.
namespace PhasePost {

// Shows the text of `key` (the key itself without one), the fraction (none: indeterminate) and
// an empty detail line.
void phase(const QPointer<Model>& model, const QString& key, std::optional<double> fraction);
void progress(const QPointer<Model>& model, std::optional<double> fraction);

} // namespace PhasePost
