#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// What the pro layout of the scan result adds to the standard one's texts: whether a search is
// on, its title (the matches counted) and its no-match line. Its operations are the search
// field's Return and Escape and the preview load when the layout appears.
class ProReadyState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString noMatch READ noMatch NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool searching() const;
    QString title() const;   // while searching
    QString noMatch() const; // empty unless a search finds nothing

    // Return in the search field: goes to the first match; false when nothing matches.
    Q_INVOKABLE bool submit();
    // Escape in the search field.
    Q_INVOKABLE void clearSearch();
    // The layout appeared: the preview of the folder shown first is read.
    Q_INVOKABLE void appeared();
    // The position of a folder among the open account's rows; -1 when it is not listed.
    Q_INVOKABLE int rowIndex(const QString& id) const;

    // The rules themselves.
    // A query counts once blanks and tabs are cut at both ends (line breaks stay).
    static bool isSearch(const QString& query);
    static QString titleText(const Model& m, int matches);

signals:
    // The user went to a folder: once the rows show it, the list centres it.
    void scrollTo(const QString& id);

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    bool wentTo_ = false; // a new selection waits for the rows to show it
};
