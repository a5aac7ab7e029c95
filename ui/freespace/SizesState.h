#pragma once
#include "model/KeyedListModel.h"
#include "ui/shell/ModelStateReader.h"

#include <QAbstractItemModel>
#include <QtQml/qqmlregistration.h>

// The mailbox sizes: the accounts offered, the status line of a measurement under way, and the
// last report as a totals line and two lists whose bars are each row's share of the total.
class SizesState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList accounts READ accounts NOTIFY stateChanged)
    // The accounts as the screens name them, in the same order.
    Q_PROPERTY(QStringList accountNames READ accountNames NOTIFY stateChanged)
    Q_PROPERTY(QString account READ account NOTIFY stateChanged)
    Q_PROPERTY(bool canMeasure READ canMeasure NOTIFY stateChanged)
    Q_PROPERTY(bool measuring READ measuring NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    // What another free-space job is doing, which Measure waits for; "" when none runs.
    Q_PROPERTY(QString waitText READ waitText NOTIFY stateChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY stateChanged) // 0 before the first reading
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
    Q_PROPERTY(QString totalLine READ totalLine NOTIFY stateChanged)
    Q_PROPERTY(bool overlapping READ overlapping NOTIFY stateChanged)
    // Rows {name, counts, share}, at most `listed` of each.
    Q_PROPERTY(QAbstractItemModel* folders READ folders CONSTANT)
    Q_PROPERTY(QAbstractItemModel* categories READ categories CONSTANT)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY stateChanged)
public:
    // Each list shows the report's first rows only.
    static constexpr int listed = 40;

    explicit SizesState(QObject* parent = nullptr);

    QStringList accounts() const;
    QStringList accountNames() const;
    QString account() const;
    bool canMeasure() const;
    bool measuring() const;
    QString statusText() const;
    QString waitText() const;
    double fraction() const;
    bool hasResult() const;
    QString totalLine() const;
    bool overlapping() const;
    QAbstractItemModel* folders() { return &folders_; }
    QAbstractItemModel* categories() { return &categories_; }
    bool hasCategories() const;

    // A row's share of the total: its bytes over the total, 0 without a total.
    static double share(qint64 bytes, qint64 total);
    // The whole percent of a fraction, halves away from zero.
    static int percent(double fraction);

    // The view came on screen: the accounts are offered (asked again once free space stopped a
    // job that kept the engine from listing them).
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void choose(const QString& account);
    Q_INVOKABLE void measure();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override;

private:
    // Folder rows begin with their account, named as every screen names it.
    void fill(KeyedListModel& list, const QList<SizeReport::Row>& rows, qint64 total, bool folders);

    KeyedListModel folders_;
    KeyedListModel categories_;
};
