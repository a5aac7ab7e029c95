#pragma once
#include "model/AutoTree.h"
#include "ui/automation/ModelLines.h"

#include <QtQml/qqmlregistration.h>

// The lines of the automation tab's list of monitored folders, in order: with up to five rows,
// plain account headers each followed by its rows; with more, the gone rows of closed sections,
// then one section per account, open ones followed by the account's folder tree. Lines are
// updated in place (keyed), so a delegate keeps its place when a folder is switched or removed.
class MonitoredLines : public ModelLines {
    Q_OBJECT
    QML_ELEMENT
public:
    enum class Kind { account, section, row, folder };

    // One line as drawn.
    struct Line {
        Kind kind = Kind::row;
        QString key;
        QString acc;     // the stored account name
        QString accName; // as shown
        // account header and section
        QString openKey; // its key in the open sections
        bool open = true;
        QString count;   // account header: the number of rows
        QString summary; // section: folders and labels
        QString access;  // what assistive technology reads for a header, section or arrow
        // row and folder header
        int depth = 0;
        bool tree = false;
        bool hasKids = false; // folder header, and a row's own arrow in a tree
        AutoNode node;
        // row
        ConfigRow row;
        QString name;     // the folder's own name; a folder header's name
        QString nameLine; // the name, after the account's name when shown
        bool gone = false;
        QString subKind; // "gone", "pill" or "text"
        QString prefix;  // before the pill: the path prefix and " ·"; empty inside a tree
        QString sub;     // the secondary text of "gone" and "text"
        QString right;   // the last-labeled text; section: its latest one
        bool details = false;
        QString detailPath;
        QString detailCount;

        bool operator==(const Line&) const = default;
    };

    using ModelLines::ModelLines;

    int rowCount(const QModelIndex& parent = {}) const override {
        return countOf(parent, lines_.size());
    }
    const Line& line(int i) const { return lines_.at(i); }

    // A folder header or a tree row's arrow: opens or closes that branch.
    Q_INVOKABLE void toggleNode(int index);
    // A click on a row: its details, outside the standard mode only.
    Q_INVOKABLE void toggleDetails(int index);
    Q_INVOKABLE void setEnabled(int index, bool on);
    // Every row of the line's folder path leaves the automation.
    Q_INVOKABLE void remove(int index);

    // The rules themselves.
    // The last name of the path; the path itself when it has no name.
    static QString nameOf(const QString& label);
    // The names before the last, joined with " › ".
    static QString pathPrefix(const QString& label);
    // The secondary text of a row that shows no pill.
    static QString subOf(const Model& m, const ConfigRow& row, bool tree);
    // Every line for these inputs.
    static QList<Line> linesOf(const Model& m);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void refresh() override;
    QString kindAt(int row) const override;
    QVariantMap lineAt(int row) const override;

private:
    QList<Line> lines_;
};
