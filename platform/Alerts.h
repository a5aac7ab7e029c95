#pragma once
#include "platform/Injectable.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// A modal question to the user: a title, an explanation, buttons, and optionally one line of
// text to type.
struct Alert {
    enum class Style { informational, warning, critical };
    Style style = Style::warning;
    QString title;
    QString text;
    QStringList buttons;           // the first is the default one
    bool firstDestructive = false; // the first button destroys something
    int destructiveButton = -1;    // another button that does, by index
    std::optional<QString> field;  // a text field with this placeholder, focused at the start
    QString fieldText;             // what the field holds at the start
    // The button that Return and Enter answer, also while the caret is in the field; none: the
    // keys answer nothing.
    std::optional<int> returnButton;
};

// The button chosen (its index in Alert::buttons; -1 when the alert was closed without one) and
// the text typed in the field, as typed.
struct AlertAnswer {
    int button = -1;
    QString field;
};

// The colours and font an alert is drawn in: the application's theme, supplied by its UI and read
// again for each alert, so an alert follows the appearance of the moment.
struct AlertLook {
    QColor window = QColor(0xFFFFFF);
    QColor text = QColor(0x1D1D1F);
    QColor accent = QColor(0x0A84FF);
    QColor onAccent = QColor(0xFFFFFF);
    QColor button = QColor(0xF2F2F7);
    QColor warning = QColor(0xFF9F0A);
    QColor danger = QColor(0xB3261E);
    QFont font;
};
using AlertLookSource = std::function<AlertLook()>;
void setAlertLook(AlertLookSource source); // none: the defaults above
AlertLook alertLook();                     // the look of the moment, for the platform's dialogs

// Shows alerts. Returns at once; `done` runs later on the main thread, exactly once.
class Alerts {
public:
    using Done = std::function<void(const AlertAnswer&)>;
    // Gives an alert that is still open the title, text and buttons of `words`; once it was
    // answered nothing happens.
    using Reword = std::function<void(const Alert& words)>;
    virtual ~Alerts() = default;
    virtual void show(const Alert& alert, Done done) = 0;
    // As show(), returning what rewords the alert; empty where alerts are answered at once.
    virtual Reword showRewordable(const Alert& alert, Done done) {
        show(alert, std::move(done));
        return {};
    }
};

// A small Qt Quick dialog window, application-modal, with the icon of its style, transient for
// the window that has the focus (else the first one shown) and centred over it. Without a GUI
// application every alert is answered as closed.
class QuickAlerts final : public Alerts {
public:
    void show(const Alert& alert, Done done) override;
    Reword showRewordable(const Alert& alert, Done done) override;
};

using AlertsSeam = Injectable<Alerts, QuickAlerts>;
inline Alerts& alerts() {
    return AlertsSeam::get();
}

} // namespace platform
