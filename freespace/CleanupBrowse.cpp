/*
 * Lets the user pick an export, list its messages, search them and open one. Disk work runs off
 * the main thread on a copied root path, and its result comes back to the main thread, where
 * stillCurrent drops it if another export was chosen meanwhile. choose is the entry point: it
 * clears the state of the previous export before anything new is loaded. Listing reads only the
 * export's own tables, while search first brings a separate index up to date and holds the job
 * flag during that time.
 */
#include "freespace/CleanupModel.h"

#include "foundation/Graphemes.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/ExportFile.h"
#include "mail/MailIndex.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

using Item = CleanupModel::Item;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The list of an export: from its metadata, newest first; from MANIFEST.csv, in file order, for
// an export made before metadata existed. No message file is opened.
QList<Item> listItems(const QString& root) {
    QList<Item> list;
    const QHash<QString, Cleanup::Meta> metas = Cleanup::readMeta(root);
    if (!metas.isEmpty()) {
        list.reserve(metas.size());
        for (const Cleanup::Meta& m : metas)
            list.append({m.path, m.subject, m.folder, Graphemes::first(m.received, 10), {}, {}, 0});
        // Dates descending put empty dates last; equal dates take the greater path first.
        std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) {
            if (a.date != b.date) return a.date > b.date;
            return Cleanup::codePointLess(b.path, a.path);
        });
        return list;
    }
    for (const Cleanup::ManifestRow& row :
         Cleanup::readManifest(root).value_or(QList<Cleanup::ManifestRow>{})) {
        // For "Work/Inbox/Hello.eml" the folder becomes "Work/Inbox" and the subject "Hello". The
        // date stays empty, as these rows are shown without one.
        const qsizetype slash = row.path.lastIndexOf(u'/');
        const QString name = row.path.mid(slash + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        list.append({row.path,
                     dot > 0 ? name.left(dot) : name,
                     slash < 0 ? QString() : row.path.left(slash),
                     {},
                     {},
                     {},
                     0});
    }
    return list;
}

std::string rootKey(const QString& root) {
    return QFile::encodeName(root).toStdString();
}

} // namespace

// Each viewing gets a fresh id, so opening the same message twice gives two distinct values.
CleanupModel::ViewedMessage::ViewedMessage(QString root, QString path, QString folder,
                                           MailParse::Message message)
    : id(QUuid::createUuid()), root(std::move(root)), path(std::move(path)),
      folder(std::move(folder)), message(std::move(message)) {}

// Results of background work pass through here before they touch the model. Exports are compared
// by root path alone, so choosing the same export again still accepts an answer that was already
// under way.
bool CleanupModel::stillCurrent(const QString& root) const {
    return current() && current()->root == root;
}

// Refused while a removal runs, since the reset would pull the export from under it. Otherwise the
// new export is set first, because the background answers below are checked against it.
void CleanupModel::choose(const ExportRef& ref) {
    if (stage() == Stage::running) return;
    setCurrent(ref);
    resetFlow();
    setSelection({});
    setItems({});
    setHits(std::nullopt);
    setQuery({});
    // The folder may sit on a volume that hangs: its test runs off the main thread.
    const QString root = ref.root;
    platform::offMain(
        this, [root] { return !QFileInfo::exists(root + Cleanup::metaFile); },
        [this, root](bool legacy) {
            if (stillCurrent(root)) setLegacyExport(legacy);
        });
    // The free-space section does not get its list loaded here; the other sections do.
    if (section() != Section::free) loadItems();
}

void CleanupModel::chooseFolder() {
    platform::openPanel().chooseFolder(
        STR().value(QStringLiteral("cl.pick.panel")),
        [self = QPointer<CleanupModel>(this)](const std::optional<QString>& chosen) {
            if (!self || !chosen || chosen->isEmpty()) return;
            // Roots carry a closing slash throughout: file names are appended to them directly,
            // and stillCurrent compares them as plain text.
            const QString path = chosen->endsWith(u'/') ? *chosen : *chosen + u'/';
            platform::offMain(
                self, [path] { return QFileInfo::exists(path + QStringLiteral("MANIFEST.csv")); },
                [self, path](bool isExport) {
                    if (!isExport) {
                        if (const auto text = STR().constFind(QStringLiteral("cl.pick.notExport"));
                            text != STR().constEnd())
                            self->setError(*text);
                        return;
                    }
                    // The slash is chopped off first, because QFileInfo gives an empty file name
                    // for a path that ends in one.
                    self->choose({path, QFileInfo(path.chopped(1)).fileName()});
                    self->refreshExports();
                });
        });
}

void CleanupModel::loadItems() {
    if (!current()) return;
    const QString root = current()->root;
    platform::offMain(
        this, [root] { return listItems(root); },
        [this, root](const QList<Item>& list) {
            if (!stillCurrent(root)) return;
            // A fresh list drops old hits and the selection, which could otherwise name messages
            // that are no longer in it.
            setItems(list);
            setHits(std::nullopt);
            setSelection({});
        });
}

void CleanupModel::search() {
    if (!current()) return;
    const QString root = current()->root;
    const QString q = query().trimmed();
    // An empty query is handled before the busy test, so clearing the search field brings back the
    // full list even while a job runs.
    if (q.isEmpty()) {
        setHits(std::nullopt);
        return;
    }
    if (busy()) return;
    beginJob();
    setBusyText(STR().value(QStringLiteral("cl.busy.index")));
    setIndexNote({});
    const QPointer<CleanupModel> self(this);
    platform::offMain(
        this,
        [self, root, q] {
            // The index is built before it is searched, on the same worker, so the hits below
            // reflect the finished build.
            MailIndex::build(
                rootKey(root), {},
                [self, root](std::int64_t done, std::int64_t total) {
                    const QString note = number(done) + u'/' + number(total);
                    // Progress comes from the worker, so it is posted to the main thread. There
                    // the model may be gone, the job over or the export changed, and in each case
                    // the note is dropped.
                    platform::onMain([self, root, note] {
                        if (self && self->busy() && self->stillCurrent(root))
                            self->setIndexNote(note);
                    });
                },
                [] { return true; });
            QList<Item> list;
            // At most 300 hits are asked for. The date keeps 16 characters here, against 10 in the
            // plain list.
            for (const MailIndex::Hit& h :
                 MailIndex::search(rootKey(root), q.toStdString(), std::nullopt, 300))
                list.append({fromStd(h.path),
                             fromStd(h.subject),
                             fromStd(h.folder),
                             Graphemes::first(fromStd(h.date), 16),
                             fromStd(h.from),
                             {},
                             0});
            return list;
        },
        [this, root](const QList<Item>& list) {
            // The job ends before the export is compared: were this inside the test, switching
            // exports during a search would leave the model busy for good.
            endJob();
            setIndexNote({});
            if (stillCurrent(root)) setHits(list);
        });
}

void CleanupModel::view(const Item& item) {
    if (!current()) return;
    const QString root = current()->root;
    platform::offMain(
        this,
        [root, path = item.path] {
            // Only a message file inside the export is opened, whatever the list said.
            const std::optional<Beneath::File> file = Cleanup::ExportFiles(root).open(path);
            // A file that cannot be opened and one that cannot be parsed both arrive as an empty
            // optional and give the same error. The descriptor belongs to file, which stays alive
            // until parsing is done.
            return file ? MailParse::parseOpen(file->fd.get())
                        : std::optional<MailParse::Message>();
        },
        [this, root, item](const std::optional<MailParse::Message>& message) {
            if (!stillCurrent(root)) return;
            if (!message)
                setError(AT(QStringLiteral("cl.err.read")));
            else
                setViewing(ViewedMessage(root, item.path, item.folder, *message));
        });
}
