/*
 * Saves one attachment of a message to a file the user picks. save() reads the attachment off the
 * main thread, opens the save panel with a cleaned name, and writes the bytes off the main thread
 * again. A failed read or write ends in the caller's failed(), while success and a cancelled panel
 * are silent.
 */
#include "ui/freespace/AttachmentSave.h"

#include "foundation/Files.h"
#include "foundation/Graphemes.h"
#include "foundation/PanelTexts.h"
#include "foundation/Texts.h"
#include "mail/MailParse.h"
#include "platform/OffMain.h"
#include "platform/SavePanel.h"

#include <QFile>
#include <QPointer>

#include <optional>

namespace AttachmentSave {
namespace {

constexpr int kMaxNameChars = 120;

// Line breaks and tabs are control characters, gone before the ends are trimmed.
bool trimmed(QChar c) {
    return c == u'.' || c == u' ';
}

struct Read {
    QString name;
    QByteArray data;
};

} // namespace

// Cleans in a fixed order: dropped characters go first, so that dots and spaces hidden behind them
// are at the ends when those are trimmed.
QString proposedName(const QString& name) {
    QString clean;
    clean.reserve(name.size());
    // Works on whole code points, so a character outside the basic plane is judged once and not as
    // two surrogates.
    for (const char32_t c : name.toUcs4())
        if (!MailParse::droppedFromNames(c)) clean.append(QString::fromUcs4(&c, 1));
    // The slash separates path parts, and the colon plays that role in older macOS paths.
    clean.replace(u'/', u'-').replace(u':', u'-');
    // For "..a-b. " from stops at 2 and to at 5, leaving "a-b". For "..." both end at 3, and the
    // fallback name is used.
    qsizetype from = 0, to = clean.size();
    while (from < to && trimmed(clean[from]))
        ++from;
    while (to > from && trimmed(clean[to - 1]))
        --to;
    clean = clean.mid(from, to - from);
    if (clean.isEmpty()) return QStringLiteral("attachment");
    return Graphemes::first(clean, kMaxNameChars);
}

void save(QObject* context, const QString& root, const QString& path, int index,
          const std::function<void()>& failed) {
    const QPointer<QObject> guard(context);
    // The panel may stay open for long, so failed() runs only if context still exists by then.
    const auto fail = [guard, failed] {
        if (guard) failed();
    };
    platform::offMain(
        context,
        [root, path, index]() -> std::optional<Read> {
            const auto content = MailParse::attachmentDataBeneath(
                Beneath::Root(QFile::encodeName(root).toStdString()),
                QFile::encodeName(path).toStdString(), index);
            if (!content) return std::nullopt;
            return Read{QString::fromStdString(content->name),
                        QByteArray::fromStdString(content->data)};
        },
        [fail](const std::optional<Read>& read) {
            if (!read) return fail();
            platform::SavePanel::Request request;
            request.title = STR().value(QStringLiteral("cl.att.save"));
            request.name = proposedName(read->name);
            request.replaceQuestion = PanelTexts::replaceQuestion();
            platform::savePanel().save(
                request, [fail, data = read->data](const std::optional<QString>& chosen) {
                    // The user cancelled, which is not a failure.
                    if (!chosen) return;
                    // No context is given, so the write is not tied to the caller's object; fail
                    // checks that object itself.
                    platform::offMain(
                        nullptr, [file = *chosen, data] { return Files::writeAtomic(file, data); },
                        [fail](bool written) {
                            if (!written) fail();
                        });
                });
        });
}

} // namespace AttachmentSave
