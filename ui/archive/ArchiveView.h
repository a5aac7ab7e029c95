#pragma once
#include <QAbstractItemModel>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ArchiveModel;
class ArchiveCardState;
class ArchiveReaderState;
class ArchiveRestoreState;

// The archive model as the archive window's screens read it: its published state in QML types,
// each property following the model's own NOTIFY signal, and the operations the screens call.
class ArchiveView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the archive window")
    Q_PROPERTY(bool hasExport READ hasExport NOTIFY currentChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int preset READ preset NOTIFY presetChanged) // its place in the date menu
    Q_PROPERTY(QString presetKey READ presetKey NOTIFY presetChanged)
    // The custom range's days as "yyyy-MM-dd"; a text that is no such day changes nothing.
    Q_PROPERTY(QString customFrom READ customFrom WRITE setCustomFrom NOTIFY customFromChanged)
    Q_PROPERTY(QString customTo READ customTo WRITE setCustomTo NOTIFY customToChanged)
    Q_PROPERTY(bool onlyAttachments READ onlyAttachments NOTIFY onlyAttachmentsChanged)
    Q_PROPERTY(bool showSidebar READ showSidebar WRITE setShowSidebar NOTIFY showSidebarChanged)
    Q_PROPERTY(bool searchingText READ searchingText NOTIFY queryChanged)
    Q_PROPERTY(bool filtering READ filtering NOTIFY filterChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString resultLine READ resultLine NOTIFY resultLineChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool indexing READ indexing NOTIFY indexingChanged)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY statsChanged)
    Q_PROPERTY(QString selectedPath READ selectedPath NOTIFY selectedPathChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedPathChanged)
    Q_PROPERTY(QStringList terms READ terms NOTIFY termsChanged)
    Q_PROPERTY(QAbstractItemModel* results READ results CONSTANT)
    Q_PROPERTY(QAbstractItemModel* folders READ folders CONSTANT)
    Q_PROPERTY(ArchiveReaderState* reader READ reader CONSTANT)
    Q_PROPERTY(ArchiveCardState* card READ card CONSTANT)
    Q_PROPERTY(ArchiveRestoreState* restore READ restore CONSTANT)
    // The sidebar: the chosen folder ("" for all messages), the number of all messages ("" while
    // unknown) and the folded folders.
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(QString allCount READ allCount NOTIFY statsChanged)
    Q_PROPERTY(QStringList collapsed READ collapsed NOTIFY collapsedChanged)

public:
    explicit ArchiveView(ArchiveModel& model, QObject* parent = nullptr);

    bool hasExport() const;
    QString query() const;
    void setQuery(const QString& query);
    int preset() const;
    QString presetKey() const;
    QString customFrom() const;
    void setCustomFrom(const QString& day);
    QString customTo() const;
    void setCustomTo(const QString& day);
    bool onlyAttachments() const;
    bool showSidebar() const;
    void setShowSidebar(bool show);
    bool searchingText() const;
    bool filtering() const;
    QString summary() const;
    QString resultLine() const;
    bool searching() const;
    bool hasMore() const;
    bool indexing() const;
    bool hasStats() const;
    QString selectedPath() const;
    int selectedIndex() const; // -1 without a listed selection
    QStringList terms() const;
    QAbstractItemModel* results() const;
    QAbstractItemModel* folders() const;
    ArchiveReaderState* reader() const { return reader_; }
    ArchiveCardState* card() const { return card_; }
    ArchiveRestoreState* restore() const { return restore_; }
    QString folder() const;
    QString allCount() const;
    QStringList collapsed() const;

    // The date menu's titles' keys, in its order.
    Q_INVOKABLE QStringList presetKeys() const;
    // Makes the preset at `index` of the date menu current and searches.
    Q_INVOKABLE void choosePreset(int index);
    Q_INVOKABLE void toggleAttachments();
    Q_INVOKABLE void scheduleSearch();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void select(const QString& path);
    Q_INVOKABLE void move(int step);
    Q_INVOKABLE void openOtherExport();
    Q_INVOKABLE void showInFinder();
    // Lists the folder `path` and those below it ("" lists every message).
    Q_INVOKABLE void chooseFolder(const QString& path);
    // Folds or unfolds the subfolders of `path`.
    Q_INVOKABLE void toggleFolder(const QString& path);
    Q_INVOKABLE static QString number(qint64 n);

    // A row's texts: the sender's name, its date, and `text` with the words `terms` marked, as
    // escaped rich text (nothing of the text can become markup); "" when no word is found.
    Q_INVOKABLE static QString senderName(const QString& from);
    Q_INVOKABLE static QString rowDate(double ts, const QString& fallback);
    Q_INVOKABLE static QString marked(const QString& text, const QStringList& terms);
    // A row's folder as the screens show it: its account named so, " › " between the names.
    Q_INVOKABLE QString folderPlace(const QString& path) const;

signals:
    void currentChanged();
    void queryChanged();
    void presetChanged();
    void customFromChanged();
    void customToChanged();
    void onlyAttachmentsChanged();
    void showSidebarChanged();
    void filterChanged();
    void summaryChanged();
    void resultLineChanged();
    void searchingChanged();
    void hasMoreChanged();
    void indexingChanged();
    void statsChanged();
    void selectedPathChanged();
    void termsChanged();
    void folderChanged();
    void collapsedChanged();

private:
    ArchiveModel& model_;
    ArchiveReaderState* reader_;
    ArchiveCardState* card_;
    ArchiveRestoreState* restore_;
};
