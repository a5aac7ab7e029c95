/*
 * Reports the sizes in one account: messages and attachment bytes per folder ("F") and per
 * category ("C"), and the mean size of a message without its attachments ("M"). Each message file
 * is parsed once and its result added to its folder and its categories, while the mean comes from
 * an evenly spaced sample. The rows are gathered in memory and written together at the end.
 */
#include "standin/SizeReportMode.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "mail/MailParse.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"
#include "standin/ProgressFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// Bodies are measured on at most this many messages, spread over the account.
constexpr qsizetype kSample = 200;

struct Tally {
    qint64 messages = 0;
    qint64 attachmentBytes = 0;
};

struct Measured {
    qint64 fileBytes = 0;
    qint64 attachmentBytes = 0;
};

Measured measure(const QString& path) {
    Measured m;
    m.fileBytes = QFileInfo(path).size();
    // A message that cannot be parsed keeps its file size and adds no attachment bytes.
    if (const auto parsed = MailParse::parse(QFile::encodeName(path).toStdString()))
        for (const MailParse::Attachment& a : parsed->attachments)
            m.attachmentBytes += a.size;
    return m;
}

int accountIndex(const Mailbox& box, const QString& name) {
    for (int i = 0; i < box.accounts().size(); ++i)
        if (box.accounts()[i].name == name) return i;
    return -1;
}

} // namespace

QString sizeReportMode(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments[0].isEmpty() || arguments[1].isEmpty())
        return QStringLiteral("ERR\tother");
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    const Mailbox box(mailboxRoot());
    const int account = accountIndex(box, arguments[1]);
    if (account < 0) return QStringLiteral("ERR\tother\taccount");

    QList<const Mailbox::Folder*> folders;
    qint64 total = 0;
    for (const Mailbox::Folder& f : box.folders())
        if (f.account == account) {
            folders.append(&f);
            total += box.messagesIn(f.id).size();
        }
    // Rounded up so the sample stays within kSample: 450 messages give (450 + 199) / 200 = 3, so
    // every third is taken, 150 in all. An empty account gives 0, raised to 1 to stay a valid
    // divisor.
    const qint64 every = std::max<qint64>(1, (total + kSample - 1) / kSample);
    ProgressFile progress(arguments.value(2), total);
    QString text;
    QMap<QString, Tally> categories;
    qint64 seen = 0, sampled = 0, sampleBytes = 0;
    for (const Mailbox::Folder* f : folders) {
        Tally folder;
        for (const QString& id : box.messagesIn(f->id)) {
            faultStep();
            const Measured m = measure(box.filePath(id));
            ++folder.messages;
            folder.attachmentBytes += m.attachmentBytes;
            // A message with two categories counts in full under both, so the "C" rows can add up
            // to more than the account holds.
            for (const QString& category : box.message(id)->facts.categories) {
                Tally& c = categories[category];
                ++c.messages;
                c.attachmentBytes += m.attachmentBytes;
            }
            // `seen` runs on from folder to folder, which spreads the sample over the whole
            // account.
            if (seen++ % every == 0) {
                ++sampled;
                // Held at zero or more, so attachments that add up to more than the file do not
                // pull the mean down.
                sampleBytes += std::max<qint64>(0, m.fileBytes - m.attachmentBytes);
            }
            progress.step(f->pathText());
        }
        text += Tables::row({QStringLiteral("F"), box.accounts()[account].name, f->id,
                             f->pathText(), QString::number(folder.messages),
                             QString::number(folder.attachmentBytes)});
    }
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        text += Tables::row({QStringLiteral("C"), it.key(), QString::number(it->messages),
                             QString::number(it->attachmentBytes)});
    // Without messages there is no mean to give, and the division would be by zero.
    if (sampled > 0)
        text += Tables::row({QStringLiteral("M"), QString::number(sampleBytes / sampled)});
    progress.flush();
    if (!Files::writeAtomic(arguments[0], text.toUtf8()) ||
        !QFile::setPermissions(arguments[0], QFile::ReadOwner | QFile::WriteOwner))
        return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}
