#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the main window shows, read from the model: the screen of the current step (the restore
// screen while a restore runs), the progress screens' texts, the window's size by working mode,
// the apply confirmation and the toast. It writes only the title-bar inset.
class RootState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    // The main window's height of layout, points; set once by the window's creator.
    Q_PROPERTY(double layoutHeight READ layoutHeight WRITE setLayoutHeight NOTIFY stateChanged)
    Q_PROPERTY(QString screen READ screen NOTIFY stateChanged)
    Q_PROPERTY(int windowWidth READ windowWidth NOTIFY stateChanged)
    Q_PROPERTY(double windowHeight READ windowHeight NOTIFY stateChanged)
    Q_PROPERTY(int trailingPadding READ trailingPadding NOTIFY stateChanged)
    Q_PROPERTY(bool confirmation READ confirmation NOTIFY stateChanged)
    Q_PROPERTY(QString toast READ toast NOTIFY stateChanged)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY stateChanged)
    Q_PROPERTY(QString progressNote READ progressNote NOTIFY stateChanged)
    Q_PROPERTY(bool progressCancelable READ progressCancelable NOTIFY stateChanged)
    Q_PROPERTY(QString progressAnim READ progressAnim NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    double layoutHeight() const { return layoutHeight_; }
    void setLayoutHeight(double height);

    QString screen() const;
    int windowWidth() const;
    double windowHeight() const;
    int trailingPadding() const;
    bool confirmation() const;
    QString toast() const;
    QString progressTitle() const;
    QString progressNote() const;
    bool progressCancelable() const;
    QString progressAnim() const;

    // Stores a measured title-bar inset unless it is within half a point of the stored one.
    Q_INVOKABLE void reportInset(double inset);

    // The rules themselves.
    static QString screenFor(Step step, bool restoring); // by the screen's name
    static int widthFor(AppMode mode);
    static bool insetDiffers(double stored, double measured);
    // The progress screen's illustration: "stamps" while labeling, "envelope" while working,
    // "export-" and the destination's kind while exporting (custom without a destination).
    static QString animFor(Step step, std::optional<DestKind> dest);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    double layoutHeight_ = 0;
};
