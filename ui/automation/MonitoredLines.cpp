/*
 * Turns the monitored folders into one flat list of lines and passes clicks on them back to the
 * model. linesOf() picks the layout by the number of rows: a plain list under account headers, or
 * collapsible sections that each hold a folder tree. Every relevant model signal builds the whole
 * list again, and sync() merges it into lines_ by key, so keys must be unique within a list and
 * stable between builds. Clicks arrive as an index into lines_, change only the model and show
 * once its signal has led to a refresh.
 */
#include "ui/automation/MonitoredLines.h"

#include "model/Fmt.h"
#include "model/ScanFlow.h"

#include <QVariantMap>

namespace {

using Kind = MonitoredLines::Kind;
using Line = MonitoredLines::Line;

// Names an account's section in the model's open set; the prefix sets it apart from the label
// sheet's "lbl|" keys there.
QString monKey(const QString& acc) {
    return QStringLiteral("mon|") + acc;
}

QString numText(const Model& m, const QString& key, qint64 n) {
    return m.t(key, {{QStringLiteral("n"), m.num(n)}});
}

QString labeledText(const Model& m, const QString& stamp) {
    // A folder not labeled yet shows nothing here rather than a text without a date.
    if (stamp.isEmpty()) return {};
    return m.t(QStringLiteral("auto.labeled"), {{QStringLiteral("d"), Fmt::when(stamp)}});
}

QString kindName(Kind kind) {
    // There is no default, so compilers that check switches over enums can point out a new kind
    // missing here; at run time it would be named "row".
    switch (kind) {
    case Kind::account:
        return QStringLiteral("account");
    case Kind::section:
        return QStringLiteral("section");
    case Kind::folder:
        return QStringLiteral("folder");
    case Kind::row:
        break;
    }
    return QStringLiteral("row");
}

QString openText(const Model& m, bool open, const QString& name) {
    return m.t(open ? QStringLiteral("auto.collapse") : QStringLiteral("auto.expand"),
               {{QStringLiteral("f"), name}});
}

// Makes the line of one monitored folder for either layout. `tree` leaves out the parent path,
// which the nesting already shows, and `showAcc` puts the account before the name for rows that
// stand outside their account's section. The caller picks `key`, because the same row gets a
// different one in each place it can appear.
Line rowLine(const Model& m, const QSet<QString>& gone, const AutoItem& item, bool tree,
             bool showAcc, const QString& key) {
    const ConfigRow& r = item.row;
    Line line;
    line.kind = Kind::row;
    line.key = key;
    line.acc = r.acc;
    line.accName = m.accLabel(r.acc);
    line.row = r;
    line.depth = item.depth;
    line.tree = tree;
    line.node = item.node;
    line.hasKids = item.node.hasKids;
    line.name = MonitoredLines::nameOf(r.label);
    line.nameLine = showAcc ? line.accName + QStringLiteral(" › ") + line.name : line.name;
    line.access = openText(m, item.node.open, line.name);
    line.gone = gone.contains(r.label);
    // Being gone outranks the row's kind: the line then says so instead of giving its label, and
    // the date of the last labeling is left out below.
    if (line.gone) {
        line.subKind = QStringLiteral("gone");
        line.sub = m.t(QStringLiteral("auto.gone"));
    } else if (r.kind == QLatin1String("F") || r.kind == QLatin1String("D")) {
        // These kinds leave `sub` empty and only give the parent path: "Work/Tax/Old" gets the
        // prefix "Work › Tax ·" in a flat list and none in the tree.
        line.subKind = QStringLiteral("pill");
        const QString prefix = MonitoredLines::pathPrefix(r.label);
        if (!tree && !prefix.isEmpty()) line.prefix = prefix + QStringLiteral(" ·");
    } else {
        line.subKind = QStringLiteral("text");
        line.sub = MonitoredLines::subOf(m, r, tree);
    }
    if (!line.gone) line.right = labeledText(m, r.applied);
    // Expanded rows stay in the model's set when the mode changes, so the mode has to be tested
    // here too; back outside the standard mode they are open again.
    line.details = m.mode() != AppMode::standard && m.automation()->monExpanded().contains(r.key());
    if (line.details) {
        line.detailPath = m.t(QStringLiteral("adv.mon.path"), {{QStringLiteral("p"), r.label}});
        line.detailCount = numText(m, QStringLiteral("adv.mon.count"), r.count);
    }
    return line;
}

// Wraps a plain row as a tree item, so that rowLine() serves both layouts; the depth keeps its
// default.
AutoItem flatItem(const ConfigRow& row) {
    AutoItem item;
    item.kind = AutoItem::Kind::row;
    item.row = row;
    item.node = AutoNode{QString(), false, true};
    return item;
}

Line sectionLine(const Model& m, const QString& acc, const QList<ConfigRow>& rows) {
    QSet<QString> labels;
    QString last;
    for (const ConfigRow& r : rows) {
        // Counts distinct labels. Rows of kind "S" are left out because their value is a list of
        // years, not a label. Four rows, two with "Tax", one with an empty value and one of kind
        // "S", give 4 folders and 1 label.
        if (r.kind != QLatin1String("S") && !r.value.isEmpty()) labels.insert(r.value);
        // The newest stamp by text comparison. An empty one sorts first, so `last` stays empty
        // only if no row has been labeled.
        last = std::max(last, r.applied);
    }
    Line line;
    line.kind = Kind::section;
    line.key = QStringLiteral("s|") + acc;
    line.acc = acc;
    line.accName = m.accLabel(acc);
    line.openKey = monKey(acc);
    line.open = m.automation()->accOpen().contains(line.openKey);
    const QString folders = rows.size() == 1
                                ? m.t(QStringLiteral("lbl.manage.folder1"))
                                : numText(m, QStringLiteral("lbl.manage.folders"), rows.size());
    const QString labelCount = labels.size() == 1
                                   ? m.t(QStringLiteral("auto.sum.label1"))
                                   : numText(m, QStringLiteral("auto.sum.labels"), labels.size());
    line.summary = folders + QStringLiteral(" · ") + labelCount;
    line.right = labeledText(m, last);
    line.access = openText(m, line.open, line.accName);
    return line;
}

} // namespace

QString MonitoredLines::nameOf(const QString& label) {
    // Empty parts are skipped, so "Work/Tax/" gives "Tax". A label of slashes only has no parts
    // and is returned whole.
    const QStringList parts = label.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? label : parts.last();
}

// The path without its last part: "Work/Tax/Old" becomes "Work › Tax", and a top-level folder
// gives an empty text, which callers take as "no prefix".
QString MonitoredLines::pathPrefix(const QString& label) {
    QStringList parts = label.split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) parts.removeLast();
    return parts.join(QStringLiteral(" › "));
}

QString MonitoredLines::subOf(const Model& m, const ConfigRow& row, bool tree) {
    // Empty in the tree and for top-level folders, in which case the text below stands alone
    // without the dot.
    const QString parent = tree ? QString() : pathPrefix(row.label);
    QString t;
    if (row.kind == QLatin1String("S"))
        t = m.t(QStringLiteral("auto.years"),
                {{QStringLiteral("y"), QString(row.value).replace(u',', QStringLiteral(", "))}});
    else if (row.kind == QLatin1String("Y"))
        t = m.t(QStringLiteral("auto.byYears"), {{QStringLiteral("l"), row.value}});
    else
        t = m.t(QStringLiteral("auto.label"), {{QStringLiteral("l"), row.value}});
    return parent.isEmpty() ? t : parent + QStringLiteral(" · ") + t;
}

QList<Line> MonitoredLines::linesOf(const Model& m) {
    // Rows are grouped by account with `accounts` noting the order of first appearance, since the
    // hash that holds the groups keeps no order of its own.
    const QList<ConfigRow> rows = m.automation()->monitoredRows();
    QStringList accounts;
    QHash<QString, QList<ConfigRow>> byAcc;
    for (const ConfigRow& r : rows) {
        if (!byAcc.contains(r.acc)) accounts.append(r.acc);
        byAcc[r.acc].append(r);
    }
    const QSet<QString> gone = m.automation()->goneLabels();
    QList<Line> out;
    // Five rows in all, over every account, still make the plain list; the sixth switches to
    // sections. Sections here cannot be closed, so the open set is not asked.
    if (rows.size() <= 5) {
        for (const QString& acc : accounts) {
            Line header;
            header.kind = Kind::account;
            header.key = QStringLiteral("a|") + acc;
            header.acc = acc;
            header.accName = m.accLabel(acc);
            header.openKey = monKey(acc);
            header.count = m.num(byAcc[acc].size());
            header.access = header.accName;
            out.append(header);
            for (const ConfigRow& r : byAcc[acc]) {
                const AutoItem item = flatItem(r);
                out.append(rowLine(m, gone, item, false, false, item.id()));
            }
        }
        return out;
    }
    const QSet<QString> open = m.automation()->accOpen();
    // Folders that are gone would be hidden inside a closed section, so they are listed above all
    // sections. Once their account is open they are left out here, as its tree covers them. With
    // two or more accounts the line also names the account.
    for (const ConfigRow& r : rows)
        if (gone.contains(r.label) && !open.contains(monKey(r.acc)))
            out.append(rowLine(m, gone, flatItem(r), false, accounts.size() >= 2,
                               QStringLiteral("g|") + r.key()));
    for (const QString& acc : accounts) {
        const Line section = sectionLine(m, acc, byAcc[acc]);
        out.append(section);
        // A closed section shows its summary only, and its tree is not built.
        if (!section.open) continue;
        const QList<AutoItem> items =
            autoTreeItems(byAcc[acc], m.automation()->autoExpanded(), gone, &ScanFlow::roleRank, true);
        for (const AutoItem& item : items) {
            // The account is part of the key, so equal item ids in two accounts stay apart; "t|"
            // separates tree lines from the "g|" and "s|" ones.
            const QString key = QStringLiteral("t|") + acc + u'|' + item.id();
            if (item.kind == AutoItem::Kind::row) {
                out.append(rowLine(m, gone, item, true, false, key));
                continue;
            }
            // A folder that only groups others: it has a node to open and close but no config row,
            // so setEnabled(), remove() and toggleDetails() pass over it.
            Line folder;
            folder.kind = Kind::folder;
            folder.key = key;
            folder.acc = acc;
            folder.accName = m.accLabel(acc);
            folder.tree = true;
            folder.depth = item.depth;
            folder.node = item.node;
            folder.hasKids = item.node.hasKids;
            folder.name = item.name;
            folder.nameLine = item.name;
            folder.access = openText(m, item.node.open, item.name);
            out.append(folder);
        }
    }
    return out;
}

QList<QMetaObject::Connection> MonitoredLines::follow(Model& m) {
    QList<QMetaObject::Connection> out;
    const auto again = [this] { refresh(); };
    out << connect(m.health(), &HealthFlow::configRowsChanged, this, again)
        << connect(m.health(), &HealthFlow::eventsChanged, this, again)
        << connect(&m, &Model::modeChanged, this, again);
    // A braced list works because the three signals share one pointer type; a signal with other
    // parameters needs its own connect().
    for (auto signal : {&AutomationFlow::accOpenChanged, &AutomationFlow::autoExpandedChanged,
                        &AutomationFlow::monExpandedChanged})
        out << connect(m.automation(), signal, this, again);
    return out;
}

void MonitoredLines::refresh() {
    // Without a model the list is brought to empty.
    sync(lines_, model() ? linesOf(*model()) : QList<Line>());
}

QString MonitoredLines::kindAt(int row) const {
    return kindName(lines_.at(row).kind);
}

// One map serves all kinds, so fields that do not apply hold their defaults. `open` comes from the
// tree node for rows and folders and from the line itself for headers and sections.
QVariantMap MonitoredLines::lineAt(int row) const {
    const Line& l = lines_.at(row);
    return QVariantMap{
        {QStringLiteral("key"), l.key},
        {QStringLiteral("acc"), l.acc},
        {QStringLiteral("accName"), l.accName},
        {QStringLiteral("openKey"), l.openKey},
        {QStringLiteral("open"),
         l.kind == Kind::row || l.kind == Kind::folder ? l.node.open : l.open},
        {QStringLiteral("count"), l.count},
        {QStringLiteral("summary"), l.summary},
        {QStringLiteral("access"), l.access},
        {QStringLiteral("depth"), l.depth},
        {QStringLiteral("tree"), l.tree},
        {QStringLiteral("hasKids"), l.hasKids},
        {QStringLiteral("fid"), l.row.fid},
        {QStringLiteral("label"), l.row.label},
        {QStringLiteral("value"), l.row.value},
        {QStringLiteral("enabled"), l.row.enabled},
        {QStringLiteral("name"), l.name},
        {QStringLiteral("nameLine"), l.nameLine},
        {QStringLiteral("gone"), l.gone},
        {QStringLiteral("subKind"), l.subKind},
        {QStringLiteral("prefix"), l.prefix},
        {QStringLiteral("sub"), l.sub},
        {QStringLiteral("right"), l.right},
        {QStringLiteral("details"), l.details},
        {QStringLiteral("detailPath"), l.detailPath},
        {QStringLiteral("detailCount"), l.detailCount},
    };
}

void MonitoredLines::toggleNode(int index) {
    // The index comes from the view and may be out of date after a refresh, so it is checked here
    // as in the methods below.
    if (!model() || index < 0 || index >= lines_.size()) return;
    // Rows are passed on as well as folders, since a monitored folder can have children of its
    // own.
    model()->automation()->toggleAutoNode(lines_.at(index).node);
}

void MonitoredLines::toggleDetails(int index) {
    if (!model() || index < 0 || index >= lines_.size()) return;
    const Line& l = lines_.at(index);
    if (l.kind != Kind::row || model()->mode() == AppMode::standard) return;
    // `l` points into lines_, which the signal of setMonExpanded() may rebuild, so it is last read
    // before that call.
    QSet<QString> open = model()->automation()->monExpanded();
    if (!open.remove(l.row.key())) open.insert(l.row.key());
    model()->automation()->setMonExpanded(open);
}

void MonitoredLines::setEnabled(int index, bool on) {
    if (!model() || index < 0 || index >= lines_.size()) return;
    // Only a row line carries a config row; the other kinds would hand the model an empty one.
    if (lines_.at(index).kind != Kind::row) return;
    model()->automation()->setMonitored(lines_.at(index).row, on);
}

void MonitoredLines::remove(int index) {
    if (!model() || index < 0 || index >= lines_.size()) return;
    if (lines_.at(index).kind != Kind::row) return;
    // The model gets the folder's label alone, not the row, and is called at once without a
    // question first.
    model()->automation()->removeMonitored(lines_.at(index).row.label);
}
