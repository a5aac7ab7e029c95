#pragma once
#include <QQuickItem>

// The arrow-key catcher behind the archive's result list: while it has the keyboard focus, the
// up and down arrows (with any modifier) emit `up` and `down`, and every other key goes on to
// the items behind it. Each new value of `token` takes the focus, in a later turn of the event
// loop; the first value (0) does not, so showing the list leaves the focus where it is.
class ArchiveKeys : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(int token READ token WRITE setToken NOTIFY tokenChanged)

public:
    using QQuickItem::QQuickItem;

    int token() const { return token_; }
    void setToken(int token);

signals:
    void up();
    void down();
    void tokenChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int token_ = 0;
    int lastToken_ = 0;
};
