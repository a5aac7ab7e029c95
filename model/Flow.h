#pragma once
#include <QObject>

class Engine;
class Model;

// One concern of the application model: its published properties, its operations and its own
// bookkeeping. It lives as long as the model that owns it, on the main thread. Every assignment
// of one of its properties emits its `changed()`, which the model passes on as its own.
class Flow : public QObject {
    Q_OBJECT
public:
    explicit Flow(Model& model);

signals:
    void changed();

protected:
    Engine& engine() const; // the model's one asynchronous engine runner
    // True, with errorText set, while an engine the model started has not answered or a dry run
    // waits for the mail client to start its engine: actions started beside other work (the
    // automation tab's) run one engine at a time.
    bool engineBlocks();

    Model& model_;

private:
    bool otherWorkRuns() const;
    void dropWhenIdle(const QString& notice);
};
