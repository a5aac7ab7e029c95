/*
 * Gives QML a view of one ArchiveModel in which `open` is the one property it can write. The
 * properties fall into four groups, one per signal: the flag itself, the facts about the export,
 * the indexing state and the restore report. A binding reads its value again when its group's
 * signal fires, so progress ticks leave the export's texts alone. The object has no data of its
 * own beyond the model reference.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ArchiveModel;

// The export card of the archive's sidebar as its view reads it: what the export holds, which
// export it is, the report of its last restore and the indexing progress, each group following
// the model's signals of what it is made of.
class ArchiveCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the archive window")
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(QString shortLine READ shortLine NOTIFY infoChanged)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY infoChanged)
    Q_PROPERTY(QString account READ account NOTIFY infoChanged)
    Q_PROPERTY(QString count READ count NOTIFY infoChanged)
    Q_PROPERTY(QString dates READ dates NOTIFY infoChanged)             // "" when none
    Q_PROPERTY(QString attachments READ attachments NOTIFY infoChanged) // "" when none
    Q_PROPERTY(QString exportOf READ exportOf NOTIFY infoChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY infoChanged)
    Q_PROPERTY(QString root READ root NOTIFY infoChanged)
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY indexChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
    Q_PROPERTY(bool indexing READ indexing NOTIFY indexChanged)
    Q_PROPERTY(int indexDone READ indexDone NOTIFY indexChanged)
    Q_PROPERTY(int indexTotal READ indexTotal NOTIFY indexChanged)
    Q_PROPERTY(QString indexingText READ indexingText NOTIFY indexChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QString reportTitle READ reportTitle NOTIFY reportChanged)
    Q_PROPERTY(bool reportComplete READ reportComplete NOTIFY reportChanged)
    Q_PROPERTY(QString reportHeadline READ reportHeadline NOTIFY reportChanged)
    Q_PROPERTY(QStringList reportDetails READ reportDetails NOTIFY reportChanged)

public:
    // The model is held by reference and not owned, so it has to outlive this object.
    explicit ArchiveCardState(ArchiveModel& model, QObject* parent = nullptr);

    bool open() const;
    void setOpen(bool open);
    QString shortLine() const;
    bool hasInfo() const;
    QString account() const;
    QString count() const;
    QString dates() const;
    QString attachments() const;
    QString exportOf() const;
    QString folderName() const;
    QString root() const;
    bool unavailable() const;
    // CONSTANT for QML, so no signal announces a change of this text; whether it applies is told
    // by `unavailable`, which notifies through indexChanged.
    static QString unavailableText();
    bool indexing() const;
    // Done, total and indexingText share indexChanged, so one emission brings numbers and words up
    // to date together.
    int indexDone() const;
    int indexTotal() const;
    QString indexingText() const;
    bool hasReport() const;
    QString reportTitle() const;
    bool reportComplete() const;
    QString reportHeadline() const;
    QStringList reportDetails() const;

signals:
    void openChanged();
    void infoChanged();
    void indexChanged();
    void reportChanged();

private:
    ArchiveModel& model_;
};
