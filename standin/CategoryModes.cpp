/*
 * Lists, renames, merges and removes categories by going through the messages that carry them; the
 * list of names is gathered anew from the messages on each call. Renaming covers the whole
 * mailbox, while merging and removing share one loop over the requested folders and pass it a
 * function that decides the fate of each category. That loop writes its counts to the output file
 * and returns only a status. Changes are made on the open mailbox and saved once, after the last
 * message.
 */
#include "standin/CategoryModes.h"

#include "foundation/Files.h"
#include "foundation/NameOrder.h"
#include "foundation/TableReading.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"
#include "standin/ProgressFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>

namespace {

// Every message id of the mailbox, in folder order.
QStringList allMessages(const Mailbox& box) {
    QStringList ids;
    for (const Mailbox::Folder& f : box.folders())
        ids += box.messagesIn(f.id);
    return ids;
}

// Names are told apart by exact letter case, so "Work" and "work" are both listed.
QStringList categoriesOf(const Mailbox& box) {
    QStringList names;
    for (const QString& id : allMessages(box))
        for (const QString& c : box.message(id)->facts.categories)
            if (!names.contains(c)) names.append(c);
    // The sort is stable, so names that the order treats as equal stay in the order they were
    // first met.
    std::stable_sort(names.begin(), names.end(), NameOrder::less);
    return names;
}

// The year a category adds to `base` ("Clients 2024" -> "2024"); empty when it is not one.
QString yearAfter(const QString& category, const QString& base) {
    // Takes exactly one space and four digits after the base: " 2024" matches, " 24" and " 2024
    // old" do not.
    static const QRegularExpression year(QStringLiteral("^ (\\d{4})$"));
    if (!category.startsWith(base)) return {};
    const auto match = year.match(QStringView(category).mid(base.size()));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Tested both ways round, so the order of the two names does not matter. Two year labels of one
// base, such as "Clients 2023" and "Clients 2024", are not family, because neither begins with the
// other.
bool family(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0 || !yearAfter(a, b).isEmpty() ||
           !yearAfter(b, a).isEmpty();
}

// Messages of the folders the request file lists and of their subfolders, each once.
std::optional<QStringList> listedMessages(const Mailbox& box, const QString& spec) {
    // Only an unreadable request file fails the whole call; a line that names no known folder is
    // skipped further down.
    const std::optional<QString> text = Tables::readUtf8(spec);
    if (!text) return std::nullopt;
    QStringList ids;
    QSet<QString> folders;
    for (const QString& line : Tables::splitLines(*text)) {
        const QStringList f = line.split(u'\t');
        const Mailbox::Folder* folder = f.size() >= 2 ? box.folder(f[0]) : nullptr;
        // The id alone is not enough: the folder must also belong to the account named on the
        // line, or the line is ignored.
        if (!folder || box.accounts()[folder->account].name != f[1]) continue;
        for (const Mailbox::Folder* sub : box.subtree(folder->id))
            if (!folders.contains(sub->id)) {
                // Listing both a folder and its subfolder would otherwise bring the subfolder's
                // messages in twice and count them twice.
                folders.insert(sub->id);
                ids += box.messagesIn(sub->id);
            }
    }
    return ids;
}

// The change of one category of a message: the new name, or "" to take it off; nothing when
// the category is not touched.
using Change = std::function<std::optional<QString>(const QString& category)>;

// `a` is the mode's full argument list, of which only the progress path is used here. Nothing is
// written to `out` when the client refuses or the request cannot be read.
QString changeListed(const QStringList& a, const QString& spec, const QString& out,
                     const Change& change) {
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    const std::optional<QStringList> ids = listedMessages(box, spec);
    if (!ids) return QStringLiteral("ERR\tother\tspec");
    ProgressFile progress(a.value(0), ids->size());
    qint64 changed = 0;
    qint64 failed = 0;
    QSet<QString> folders;
    for (const QString& id : *ids) {
        faultStep();
        progress.step({});
        bool touched = false;
        bool ok = true;
        // A copy, because the loop below takes categories off this same message while walking the
        // list.
        const QStringList categories = box.message(id)->facts.categories;
        for (const QString& category : categories) {
            const std::optional<QString> to = change(category);
            if (!to) continue;
            touched = true;
            // The removal stands before `&& ok` so that it still runs after an earlier one has
            // failed; a single failure marks the whole message as failed.
            ok = box.removeCategory(id, category) && ok;
            if (!to->isEmpty()) box.addCategory(id, *to); // false when it is there already
        }
        // Untouched messages count neither as changed nor as failed, and their folders are not
        // counted. A touched message's folder counts even when its change failed.
        if (!touched) continue;
        ok ? ++changed : ++failed;
        folders.insert(box.message(id)->folderId);
    }
    // Without the save no change can be relied on, so the failed count becomes that of all touched
    // messages: 5 changed and 1 failed give 6.
    if (!box.save()) failed = changed + failed;
    const QString result =
        QStringLiteral("OK\t%1\t%2\t%3\n").arg(changed).arg(folders.size()).arg(failed);
    if (!Files::writeAtomic(out, result.toUtf8())) return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}

} // namespace

QString categoriesMode(const QStringList& arguments) {
    if (arguments.isEmpty() || arguments[0].isEmpty()) return QStringLiteral("ERR\tother");
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    QString text;
    for (const QString& name : categoriesOf(Mailbox(root)))
        text += name + u'\n';
    if (!Files::writeAtomic(arguments[0], text.toUtf8()))
        return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}

// The new name is trimmed only to reject a blank one, and is stored as given. Year labels of the
// old name are left alone here, unlike in a merge.
QString renameLabelMode(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments[1].trimmed().isEmpty())
        return QStringLiteral("ERR\tother");
    const QString& from = arguments[0];
    const QString& to = arguments[1];
    const QString root = mailboxRoot();
    if (const auto refusal = clientRefusal(root)) return *refusal;
    Mailbox box(root);
    const QStringList names = categoriesOf(box);
    if (!names.contains(from)) return QStringLiteral("ERR\tnolabel");
    // The old name itself is passed over, so changing only its letter case, "clients" to
    // "Clients", is allowed unless a separate category already has that spelling.
    for (const QString& name : names)
        if (name != from && name.compare(to, Qt::CaseInsensitive) == 0)
            return QStringLiteral("ERR\texists");
    qint64 changed = 0;
    for (const QString& id : allMessages(box)) {
        if (!box.message(id)->facts.categories.contains(from)) continue;
        faultStep();
        box.removeCategory(id, from);
        box.addCategory(id, to);
        ++changed;
    }
    if (!box.save()) return QStringLiteral("ERR\tother\tsave");
    return QStringLiteral("OK\t%1").arg(changed);
}

QString mergeLabelMode(const QStringList& arguments) {
    if (arguments.size() < 5 || arguments[4].isEmpty()) return QStringLiteral("ERR\tother");
    const QString from = arguments[2];
    const QString into = arguments[3];
    if (from.isEmpty() || into.isEmpty()) return QStringLiteral("ERR\tother");
    // Merging inside a family would feed on its own result: with "Clients" into "Clients 2024",
    // the existing "Clients 2024" would become "Clients 2024 2024".
    if (family(from, into)) return QStringLiteral("ERR\tfamily");
    // Capturing by reference works because the function is called only while changeListed runs,
    // when these locals still exist.
    return changeListed(arguments, arguments[1], arguments[4],
                        [&](const QString& c) -> std::optional<QString> {
                            if (c == from) return into;
                            const QString year = yearAfter(c, from);
                            // The year is carried over: merging "Clients" into "Customers" turns
                            // "Clients 2024" into "Customers 2024". Categories already under the
                            // target name fall through and stay as they are.
                            if (!year.isEmpty()) return into + u' ' + year;
                            return std::nullopt;
                        });
}

QString removeLabelMode(const QStringList& arguments) {
    if (arguments.size() < 4 || arguments[2].isEmpty() || arguments[3].isEmpty())
        return QStringLiteral("ERR\tother");
    const QString label = arguments[2];
    return changeListed(arguments, arguments[1], arguments[3],
                        [&](const QString& c) -> std::optional<QString> {
                            // An empty string takes the category off, while nullopt leaves it
                            // alone; mixing up the two would strip every other category from the
                            // messages.
                            if (c == label || !yearAfter(c, label).isEmpty()) return QString();
                            return std::nullopt;
                        });
}
