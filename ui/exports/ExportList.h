#pragma once
#include "model/ExportActions.h"
#include "model/ExportLines.h"
#include "model/InPlaceListModel.h"
#include "model/Model.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The export page's list: one row per known export of the shown account, in the model's order,
// keyed by its folder (compared with one final "/"). The last export's row is the card. Rows are
// updated in place when the model's records, states, progress or notes change, so delegates keep
// their place. Also what the page shows above the list.
class ExportList : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
    // "" when the page shows no last-export line.
    Q_PROPERTY(QString lastLine READ lastLine NOTIFY pageChanged)
    Q_PROPERTY(QStringList accounts READ accounts NOTIFY pageChanged)
    Q_PROPERTY(QString shownAccount READ shownAccount NOTIFY pageChanged)
    // The progress line of a move or deletion; "" when none runs (then the menus are usable).
    Q_PROPERTY(QString busyText READ busyText NOTIFY pageChanged)
public:
    enum Role {
        RootRole = Qt::UserRole + 1,
        AtRole,
        DestRole,
        CardRole,       // the last export's card
        MainRole,       // the state line
        ToneRole,       // its colour: "ok", "warn" or "secondary"
        HintRole,       // "" when not shown
        CheckingRole,   // a full check runs: the bar shows
        ProgressRole,   // of that check, 0 to 1
        NoteRole,       // of the last full check; "" when not shown
        ShowDestRole,   // the destination line shows
        ChipsRole,      // the actions' title keys, in order
        MoreRole,       // the More menu follows the chips
        OpenFailedRole, // the card's warning that Open found nothing
    };

    // One row as drawn.
    struct Entry {
        ExportInfo e;
        bool card = false;
        ExportLines lines;
        QString hint;
        bool checking = false;
        double progress = 0;
        QString note;
        bool showDest = true;
        ExportChips chips;
        bool openFailed = false;

        bool operator==(const Entry&) const = default;
    };

    // The width of every action chip and of the More menu's label box.
    enum Sizes { ChipWidth = 116 };
    Q_ENUM(Sizes)

    explicit ExportList(QObject* parent = nullptr);

    Model* model() const { return model_; }
    void setModel(Model* model);
    // The operations behind the buttons; the real model's by default.
    void setOps(const ExportOps& ops);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const Entry& entry(int row) const { return rows_.at(row); }

    QString lastLine() const { return lastLine_; }
    QStringList accounts() const { return accounts_; }
    QString shownAccount() const { return shownAccount_; }
    QString busyText() const { return busyText_; }

    // The text of `key`, or the key itself without the model.
    Q_INVOKABLE QString title(const QString& key) const;
    // The chip `key` of row `row` was clicked.
    Q_INVOKABLE void run(const QString& key, int row);
    Q_INVOKABLE void move(int row);
    Q_INVOKABLE void remove(int row);
    // The account pills' choice.
    Q_INVOKABLE void chooseAccount(const QString& account);

    // The page's line above the title: "No export yet" without exports, nothing in the standard
    // mode, else the first listed export's date and message count.
    static QString lastLineOf(const Model& m, const QList<ExportInfo>& listed);
    // The name of a state line's colour: "ok", "warn" or "secondary".
    static QString toneName(LineTone tone);
    // Whether `e` is drawn as the last export's card.
    static bool isLast(const Model& m, const ExportInfo& e);

signals:
    void modelChanged();
    void pageChanged();

private:
    void refresh();
    Entry cardEntry(const Model& m);
    Entry rowEntry(const Model& m, const ExportInfo& e);
    ExportLines linesOf(const Model& m, const ExportState& state, const ExportInfo& e,
                        const QString& checkedAt);
    // The place of an unreachable export folder, looked up off the main thread; a generic place
    // until the answer is in.
    ExportPlace placeOf(const QString& root);
    void forgetReachablePlaces();

    // Places of the folders that are unreachable now, and lookups under way.
    QHash<QString, ExportPlace> places_;
    QSet<QString> placesAsked_;

    QPointer<Model> model_;
    QList<QMetaObject::Connection> watch_;
    ExportOps ops_;
    QList<Entry> rows_;
    QString lastLine_;
    QStringList accounts_;
    QString shownAccount_;
    QString busyText_;
};
