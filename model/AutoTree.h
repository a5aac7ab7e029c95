#pragma once
#include "foundation/Config.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The automation tab's list: each account's monitored rows as a tree of folder paths, shown as
// flat lines with expand and collapse.

// The expand state of one line.
struct AutoNode {
    QString path; // names joined with "/"; a second row of one path ends in U+0001 and its fid
    bool hasKids = false;
    bool open = false;

    bool operator==(const AutoNode&) const = default;
};

// One line: a monitored folder (a row of config.tsv) or a folder that only groups rows below it.
struct AutoItem {
    enum class Kind { row, header };

    Kind kind = Kind::header;
    ConfigRow row; // a row line's row
    QString path;  // a header's path
    QString name;  // a header's name
    int depth = 0; // 0: a top folder of the account
    AutoNode node;

    // "r|" kind "|" acc "|" fid for a row, "h|" path for a header: stable across redraws.
    QString id() const;

    bool operator==(const AutoItem&) const = default;
};

using AutoRank = std::function<int(const ConfigRow&)>;

// The lines of `rows` (one account's), in pre-order. `expanded` none opens every folder; a folder
// holding a row whose label is in `gone` at any depth below it is always open. Siblings come by
// `rank` of their row (9 without one, and for every row without `rank`), then by name as a user
// orders names, then by path in code-point order.
QList<AutoItem> autoTreeBuild(const QList<ConfigRow>& rows,
                              const std::optional<QSet<QString>>& expanded,
                              const QSet<QString>& gone = {}, const AutoRank& rank = {});

// autoTreeBuild, with `cache` kept per account in gAutoTreeCache: the lines are built again only
// when the rows, expanded or gone set, or the role stamp changed (`rank` is not compared).
QList<AutoItem> autoTreeItems(const QList<ConfigRow>& rows,
                              const std::optional<QSet<QString>>& expanded,
                              const QSet<QString>& gone = {}, const AutoRank& rank = {},
                              bool cache = false);

// One account's cached lines and the inputs they were built from. Main thread only.
struct AutoTreeCacheEntry {
    QList<ConfigRow> rows;
    std::optional<QSet<QString>> expanded;
    QSet<QString> gone;
    QDateTime stamp;
    QList<AutoItem> out;
};
// By the first row's account (empty without rows); empty at start.
extern QHash<QString, AutoTreeCacheEntry> gAutoTreeCache;
