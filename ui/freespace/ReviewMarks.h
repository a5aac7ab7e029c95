#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The review list's marks and selection, by message path: which rows an action on a row applies
// to and which message the reader shows. They never change what is deleted. Every answer lies
// within the listed paths, even when the list changed without the marks being told.
class ReviewMarks {
public:
    struct Keys {
        bool shift = false;
        bool toggle = false; // Ctrl, where the platform's command key would be
    };

    // The listed paths in their order; marks and selection that left the list are dropped.
    void setListed(const QStringList& listed);
    const QStringList& listed() const { return listed_; }

    // A click on the row of `path`: Shift marks the range from the anchor (when the anchor is
    // listed), else Ctrl toggles the row's mark, else the row alone is marked; the row clicked
    // becomes the selection, except when Ctrl unmarks it.
    void tap(const QString& path, Keys keys);
    // Every listed row marked; selection and anchor stay.
    void markAll();

    // The rows an action on the row of `path` applies to: every marked row when `path` is one of
    // two or more marked rows, else the row alone (nothing when it is not listed).
    QStringList targets(const QString& path) const;
    // What Space acts on: the marked rows, else the selected one, else nothing.
    QStringList spaceTargets() const;

    bool isMarked(const QString& path) const { return marked_.contains(path); }
    // Marked, or, while nothing is marked, selected.
    bool highlighted(const QString& path) const;
    const std::optional<QString>& selected() const { return selected_; }
    const QSet<QString>& marked() const { return marked_; }
    const std::optional<QString>& anchor() const { return anchor_; }

private:
    bool isListed(const QString& path) const { return position_.contains(path); }

    QStringList listed_;
    QHash<QString, qsizetype> position_;
    std::optional<QString> selected_;
    QSet<QString> marked_;
    std::optional<QString> anchor_; // may have left the list: a Shift-click then acts as a click
};
