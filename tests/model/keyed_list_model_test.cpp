// A keyed list model moves from one list of rows to the next in place: removals, insertions and
// changes in runs, kept rows moved into a new order, never a reset.
#include "model/KeyedListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace {

// Rows from "key=value" words; a word without "=" has its key as value.
QList<KeyedListModel::Row> rowsOf(const QString& words) {
    QList<KeyedListModel::Row> rows;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = word.section(u'=', 0, 0);
        rows.append({key, {key, word.contains(u'=') ? word.section(u'=', 1) : key}});
    }
    return rows;
}

// Each case lists the exact signals in order. Removals run from the end, so "remove 4-4" does not
// shift the rows of "remove 1-2". Then the target is walked from the top: for "a b c" to "x a=1 c
// d", b is removed, x goes in at 0, a is found at 1 with a new value, and d is added at 3.
TEST(KeyedListModel, SyncReportsTheSmallestSteps) {
    struct Case {
        const char* from;
        const char* to;
        QStringList events;
    };
    const Case cases[] = {
        {"", "a b", {"insert 0-1"}},
        {"a b c", "", {"remove 0-2"}},
        {"a b c", "a b c", {}},
        {"a b c d e", "a d", {"remove 4-4", "remove 1-2"}},
        {"a d", "a b c d e", {"insert 1-2", "insert 4-4"}},
        {"a b c d", "a b=x c=y d=z", {"change 1-3"}},
        {"a b c d", "a=x b c=y d", {"change 0-0", "change 2-2"}},
        {"a b c", "x a=1 c d", {"remove 1-1", "insert 0-0", "change 1-1", "insert 3-3"}},
        {"a b c", "c b a", {"move 2-2 to 0", "move 2-2 to 1"}},
        {"a b", "a b b", {"insert 2-2"}},
        {"a a b", "b a", {"move 2-2 to 0", "remove 2-2"}},
    };
    for (const Case& c : cases) {
        KeyedListModel model({"key", "value"});
        // Done before the tester and the connections exist, so filling in the starting rows
        // records no events.
        model.sync(rowsOf(c.from));
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QStringList events;
        const auto span = [](const char* what, int first, int last) {
            return QString("%1 %2-%3").arg(what).arg(first).arg(last);
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int f, int l) { events << span("insert", f, l); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex&, int f, int l) { events << span("remove", f, l); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& a, const QModelIndex& b) {
                             events << span("change", a.row(), b.row());
                         });
        // Qt gives the target of a move as the row before which it lands, counted before the move.
        // "a b c" becomes "c a b" by moving 2 to 0, then "c b a" by moving 2 to 1.
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [&](const QModelIndex&, int f, int l, const QModelIndex&, int to) {
                             events << span("move", f, l) + QString(" to %1").arg(to);
                         });
        // No case expects this event, so a sync that resets the model fails the comparison.
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { events << "reset"; });
        const QList<KeyedListModel::Row> target = rowsOf(c.to);
        model.sync(target);
        EXPECT_EQ(events, c.events) << c.from << " -> " << c.to;
        EXPECT_EQ(model.rows(), target) << c.from << " -> " << c.to;
    }
}

// Roles count up from Qt::UserRole in the order of the names given, so "value" is UserRole + 1.
// Row 2 lies past the two rows and must give an invalid value.
TEST(KeyedListModel, RolesAndCount) {
    KeyedListModel model({"key", "value"});
    model.sync(rowsOf("a=1 b=2"));
    EXPECT_EQ(model.roleNames().value(Qt::UserRole + 1), "value");
    EXPECT_EQ(model.data(model.index(1), Qt::UserRole + 1), "2");
    EXPECT_FALSE(model.data(model.index(2), Qt::UserRole).isValid());
    EXPECT_EQ(model.valuesOf(model.rows()[0]), QVariantMap({{"key", "a"}, {"value", "1"}}));
    EXPECT_EQ(model.count(), 2);
}

} // namespace
