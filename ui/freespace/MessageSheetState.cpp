/*
 * Turns one exported message into the texts the sheet displays and holds them for the view.
 * contentOf is static and uses no members, so it can run ahead of show, which takes its result
 * together with the message. The counter raised by show ties the late error of a save to the
 * message it was started for.
 */
#include "ui/freespace/MessageSheetState.h"

#include "foundation/Texts.h"
#include "ui/freespace/AttachmentSave.h"

#include <QVariantMap>

#include <algorithm>

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MessageSheetState::Content MessageSheetState::contentOf(const CleanupModel::ViewedMessage& viewed,
                                                        bool webViews) {
    const MailParse::Message& m = viewed.message;
    Content c;
    c.subject = m.subject.empty() ? AT(QStringLiteral("cl.nosubject")) : fromStd(m.subject);
    const std::pair<const char*, QString> lines[] = {
        {"cl.m.from", fromStd(m.from)},
        {"cl.m.to", fromStd(m.to)},
        {"cl.m.cc", fromStd(m.cc)},
        {"cl.m.date", fromStd(m.date)},
        {"cl.m.folder", CleanupModel::shortFolder(viewed.folder)},
    };
    for (const auto& [key, value] : lines)
        if (!value.isEmpty())
            c.lines.append(QVariantMap{{QStringLiteral("label"), AT(QString::fromLatin1(key))},
                                       {QStringLiteral("value"), value}});
    // The rows keep the order of the message's attachments, so a row's position is the index
    // saveAttachment passes on.
    for (const MailParse::Attachment& a : m.attachments) {
        const QString name = fromStd(a.name.empty() ? a.mime : a.name);
        c.attachments.append(
            QVariantMap{{QStringLiteral("title"),
                         name + QStringLiteral(" (") + CleanupModel::size(a.size) + u')'}});
    }
    c.truncated = m.truncated;
    // Only one of html and text is filled; an empty HTML part falls back to the plain text.
    if (webViews && m.html && !m.html->empty())
        c.html = fromStd(MailParse::safeHTML(*m.html));
    else
        c.text = fromStd(m.text);
    return c;
}

MessageSheetState::MessageSheetState(QObject* parent) : QObject(parent) {}

void MessageSheetState::show(CleanupModel::ViewedMessage viewed, Content content) {
    ++shown_;
    viewed_ = std::move(viewed);
    content_ = std::move(content);
    setAttError({});
    emit contentChanged();
}

void MessageSheetState::saveAttachment(int index) {
    setAttError({});
    AttachmentSave::save(this, viewed_.root, viewed_.path, index, [this, shown = shown_] {
        if (shown == shown_) setAttError(AT(QStringLiteral("cl.att.err")));
    });
}

double MessageSheetState::headArea(double offered, double head) {
    // With 400 offered the cap is 184: a head of 300 gets 184, one of 120 gets 120. With 150
    // offered half less 16 is 59, so the cap is 80.
    return std::min(std::max(80.0, offered * 0.5 - 16.0), std::max(1.0, head));
}

void MessageSheetState::setAttError(const QString& text) {
    if (text == attError_) return;
    attError_ = text;
    emit attErrorChanged();
}
