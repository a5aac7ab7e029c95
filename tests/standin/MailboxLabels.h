#pragma once
#include "standin/Mailbox.h"
#include "tests/standin/MailboxFixture.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QMap>
#include <QStringList>

// The fixture mailbox's folder ids and message categories, read and set through the stand-in's
// own mailbox code.
namespace mailbox_fixture {

// Folder ids by account directory + "/" + folder path ("work/Inbox"), ids assigned and saved.
inline QHash<QString, QString> folderIds() {
    Mailbox box(root());
    EXPECT_TRUE(box.save());
    QHash<QString, QString> ids;
    for (const Mailbox::Folder& f : box.folders())
        ids[box.accounts()[f.account].dir + "/" + f.pathText()] = f.id;
    return ids;
}

// Every message's categories, by file base name.
inline QMap<QString, QStringList> labels() {
    QMap<QString, QStringList> out;
    const Mailbox box(root());
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            out[box.message(id)->base] = box.message(id)->facts.categories;
    return out;
}

inline void setLabels(const QMap<QString, QStringList>& byBase) {
    Mailbox box(root());
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            for (const QString& c : byBase.value(box.message(id)->base))
                box.addCategory(id, c);
    ASSERT_TRUE(box.save());
}

} // namespace mailbox_fixture
