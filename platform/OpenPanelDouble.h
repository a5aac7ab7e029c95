#pragma once
#include "platform/OpenPanel.h"

#include <QStringList>

namespace platform {

// A panel for tests: records each message and answers at once with `answer`. Installed for
// the double's lifetime.
class OpenPanelDouble final : public OpenPanel {
public:
    OpenPanelDouble() { OpenPanelSeam::set(this); }
    ~OpenPanelDouble() override { OpenPanelSeam::set(nullptr); }

    void chooseFolder(const QString& message, Done done) override {
        messages.append(message);
        done(answer);
    }

    std::optional<QString> answer;
    QStringList messages;
};

} // namespace platform
