#pragma once
#include "model/HistoryIndex.h"
#include "model/Model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <list>
#include <memory>

// The history tab's list: the rows of history.tsv newest first, all of them or those of one
// kind. It holds where each row lies in the file (HistoryIndex) and reads back only the rows a
// view asks for, a page at a time, keeping a few pages; the file is read off the main thread,
// its newest part first. Each status refresh of the model reads what was appended since and
// adds it at the top in place. Whether an export's folder is still there is asked off the main
// thread too; its links show once the answer is in.
class HistoryList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
    // The kind of rows shown; 0: every row.
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The first read of the history is in; before it an empty list means nothing yet.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // HistRow::id
        StampRole,
        WhenRole, // the date text
        KindRole,
        TitleRole, // of the kind
        TextRole,
        OkRole,
        LocationRole,
        RevealRole, // the export's folder while it is known to exist; else ""
        StatusRole,
        AccountRole,
        BoxRole,       // the status box: "word", "dot" or ""
        StatusKeyRole, // of its word
        ToneRole,      // "error", "warn" or "ok"
    };

    explicit HistoryList(QObject* parent = nullptr);
    ~HistoryList() override;

    Model* model() const { return model_; }
    void setModel(Model* model);
    int filter() const { return filter_; }
    void setFilter(int filter);
    int count() const { return rowCount(); }
    bool loaded() const { return loaded_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as drawn, its reveal path as far as known.
    HistRow row(int row) const;
    // The folders of rows whose existence is being asked or waits to be.
    bool checkingFolders() const { return checking_ || !queued_.isEmpty(); }

    // "Open location" and "View manifest" of a row whose folder exists.
    Q_INVOKABLE void openLocation(int row);
    Q_INVOKABLE void openManifest(int row);

signals:
    void modelChanged();
    void filterChanged();
    void countChanged();
    void loadedChanged();

private:
    // A row read back: what it shows, and its export's folder (empty for other rows).
    struct Shown {
        HistRow row;
        QString folder;
    };
    using Page = std::vector<Shown>;

    void refresh();
    void startPass(HistoryIndex::Pass pass);
    void took(HistoryIndex::Scan scan);
    void rebuildFiltered();
    qsizetype entryOf(int row) const;
    int shownCount() const;
    const Shown& shown(qsizetype entry) const;
    QString revealPath(const QString& folder) const;
    void askFolders();

    QPointer<Model> model_;
    QMetaObject::Connection watch_;
    int filter_ = 0;
    int count_ = 0; // rows the views were told of
    bool loaded_ = false;
    HistoryIndex index_;
    mutable History::Places places_;
    ExportLocations::Table placesTable_;
    std::vector<quint32> filtered_; // entries of the filter's kind, file order

    // The pass over the file in flight, and whether a refresh came meanwhile.
    bool reading_ = false;
    bool readAgain_ = false;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);

    // Rows read back, a page of entries at a time; the least recently used page goes first.
    mutable QHash<qsizetype, std::shared_ptr<const Page>> pages_;
    mutable std::list<qsizetype> pageOrder_;

    // Existence of export folders: known answers (kept while a fresh answer is asked), the
    // ones to ask again, the ones waiting, and whether a question is out.
    mutable QHash<QString, bool> folders_;
    mutable QSet<QString> staleFolders_;
    mutable QSet<QString> queued_;
    mutable bool askQueued_ = false;
    bool checking_ = false;
};
