#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// What the scan result shows of one folder of the plan: its pill, its by-year marks and year
// labels, its place in the tree and its counts (numbers as shown). Follows the plan and the
// options switch only.
class FolderFacts : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(bool fixed READ fixed NOTIFY stateChanged)
    Q_PROPERTY(QString pillText READ pillText NOTIFY stateChanged)
    Q_PROPERTY(QString pillState READ pillState NOTIFY stateChanged)
    Q_PROPERTY(QString pillA11y READ pillA11y NOTIFY stateChanged)
    Q_PROPERTY(bool byYears READ byYears NOTIFY stateChanged)
    // Whether the row shows its "By years" box.
    Q_PROPERTY(bool yearsBox READ yearsBox NOTIFY stateChanged)
    Q_PROPERTY(QString yearLine READ yearLine NOTIFY stateChanged)
    // The names above the folder, joined by " › "; the full path, its own name last.
    Q_PROPERTY(QString parents READ parents NOTIFY stateChanged)
    Q_PROPERTY(QString path READ path NOTIFY stateChanged)
    Q_PROPERTY(QString total READ total NOTIFY stateChanged)
    Q_PROPERTY(QString toLabel READ toLabel NOTIFY stateChanged)
    Q_PROPERTY(QString subfolders READ subfolders NOTIFY stateChanged)
    Q_PROPERTY(QString own READ own NOTIFY stateChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stateChanged)
    Q_PROPERTY(QString labelLine READ labelLine NOTIFY stateChanged)
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString folder() const { return folder_; }
    void setFolder(const QString& id);
    QString name() const;
    bool fixed() const;
    QString pillText() const;
    QString pillState() const;
    QString pillA11y() const;
    bool byYears() const;
    bool yearsBox() const;
    QString yearLine() const;
    QString parents() const;
    QString path() const;
    QString total() const;
    QString toLabel() const;
    QString subfolders() const;
    QString own() const;
    int depth() const;
    QString labelLine() const;
    QString previewTitle() const;

    // The rules themselves.
    // The first three year labels, then "+{n} more" for the rest.
    static QString yearLineOf(const QStringList& labels, const QString& moreText);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    const LNode* node() const;
    QString noLabel() const;

    QString folder_;
};
