#pragma once
#include <QObject>
#include <optional>

namespace platform {
class DesktopLook;
}

// Light or dark: DOVANE_APPEARANCE ("light" or "dark"), else the desktop's colour scheme, else
// the lightness of the application palette's window colour. Re-decided whenever the desktop or
// the palette changes, so colours bound to it follow at once.
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    explicit Appearance(platform::DesktopLook& look, QObject* parent = nullptr);
    // The one the screens use, on the desktop the platform layer gives; owned by the application.
    static Appearance& shared();

    bool dark() const { return dark_; }
    void reread();

    // The rule itself; `windowLightness` is 0 (black) to 255 (white), negative when unknown.
    static bool decide(const QString& env, std::optional<bool> desktopDark, int windowLightness);

signals:
    void darkChanged();
    // The application palette changed (colours taken from it follow).
    void paletteChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::DesktopLook& look_;
    bool dark_ = false;
};
