/*
 * Counts what a label rule would do by walking its folders' messages and asking Labeling for the
 * label of each, leaving the mailbox as it is.
 */
#include "standin/RuleTally.h"

#include "standin/Labeling.h"

namespace RuleTally {

const Mailbox::Folder* folderOf(const Mailbox& box, const ConfigRow& row) {
    const Mailbox::Folder* folder = box.folder(row.fid);
    return folder && box.accounts()[folder->account].name == row.acc ? folder : nullptr;
}

Tally of(const Mailbox& box, const ConfigRow& row) {
    Tally t;
    for (const Mailbox::Folder* folder : Labeling::foldersOf(box, row)) {
        for (const QString& id : box.messagesIn(folder->id)) {
            ++t.scanned;
            const Mailbox::Message* m = box.message(id);
            const QString label = Labeling::labelFor(row, *m);
            // An empty label means the rule gives this message none: it counts as scanned, but not
            // as found.
            if (label.isEmpty()) continue;
            ++t.found;
            if (m->facts.categories.contains(label)) ++t.had;
            if (!t.labels.contains(label)) t.labels.append(label);
        }
    }
    t.labels.sort();
    return t;
}

} // namespace RuleTally
