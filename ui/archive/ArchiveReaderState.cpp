/*
 * Turns the model's loaded message into the texts of the message sheet and keeps the pane's phase.
 * A signal from the model runs update(), which settles Empty or Failed at once, or copies what it
 * needs and has contentOf() build the texts on another thread. The result comes back to show the
 * sheet and enter Shown, unless a newer update has begun. The generation counter is what ties a
 * result to its request.
 */
#include "ui/archive/ArchiveReaderState.h"

#include "archive/ArchiveFmt.h"
#include "archive/ArchiveHighlight.h"
#include "archive/ArchiveModel.h"
#include "foundation/Texts.h"
#include "platform/OffMain.h"
#include "ui/webview/WebViews.h"

namespace {

// The key is looked up as a text, while the value is shown as given.
QVariantMap line(const char* key, const QString& value) {
    return {{QStringLiteral("label"), AT(QString::fromLatin1(key))},
            {QStringLiteral("value"), value}};
}

} // namespace

ArchiveReaderState::ArchiveReaderState(ArchiveModel& model, QObject* parent)
    : QObject(parent), model_(model), sheet_(new MessageSheetState(this)) {
    connect(&model, &ArchiveModel::loadedChanged, this, &ArchiveReaderState::update);
    connect(&model, &ArchiveModel::readErrorChanged, this, &ArchiveReaderState::update);
    // The marks are part of the finished texts, so other search words mean building them again for
    // the same message.
    connect(&model, &ArchiveModel::termsChanged, this, &ArchiveReaderState::update);
}

QString ArchiveReaderState::problem() const {
    return model_.readProblem();
}

// Static and fed by its arguments alone, so it can run off the main thread without touching the
// model or the sheet.
MessageSheetState::Content ArchiveReaderState::contentOf(const CleanupModel::ViewedMessage& viewed,
                                                         double ts, const QStringList& terms,
                                                         bool webViews) {
    MessageSheetState::Content c = MessageSheetState::contentOf(viewed, webViews);
    // The archive's head: the date in full from the row's time, the folder as its path.
    const MailParse::Message& m = viewed.message;
    c.lines.clear();
    const QString date = ArchiveFmt::longDate(ts, QString::fromStdString(m.date));
    // Empty values are left out: a message without a cc gets no cc line at all.
    for (const auto& [key, value] :
         {std::pair{"cl.m.from", QString::fromStdString(m.from)},
          std::pair{"cl.m.to", QString::fromStdString(m.to)},
          std::pair{"cl.m.cc", QString::fromStdString(m.cc)}, std::pair{"cl.m.date", date},
          std::pair{"cl.m.folder", viewed.folder}})
        if (!value.isEmpty()) c.lines.append(line(key, value));
    const ArchiveHighlight::Marked subject = archiveHighlight(c.subject, terms);
    if (!subject.marks.isEmpty()) c.styledSubject = subject.styled();
    if (!c.html.isEmpty()) {
        c.html = archiveHighlightHTML(c.html, terms);
    } else {
        const ArchiveHighlight::Marked marked = archiveHighlight(c.text, terms);
        if (!marked.marks.isEmpty()) c.styledText = marked.styled();
    }
    return c;
}

void ArchiveReaderState::update() {
    // Taken before the early return below, so that a sheet still being made cannot replace an
    // Empty or Failed phase entered meanwhile.
    const quint64 generation = ++generation_;
    const std::optional<ArchiveModel::Loaded>& loaded = model_.loaded();
    if (!loaded) return enter(model_.readError() ? Failed : Empty);
    CleanupModel::ViewedMessage viewed(loaded->root, loaded->path,
                                       model_.folderPlace(loaded->folder), loaded->message);
    platform::offMain(
        this,
        [viewed = std::move(viewed), ts = loaded->ts, terms = model_.terms(),
         webViews = Ui::webViewsAvailable()] {
            return std::pair{viewed, contentOf(viewed, ts, terms, webViews)};
        },
        [this,
         generation](std::pair<CleanupModel::ViewedMessage, MessageSheetState::Content> made) {
            // If run 4 is still working when a change starts run 5, the result carrying 4 ends
            // here.
            if (generation != generation_) return; // another message or other words meanwhile
            sheet_->show(std::move(made.first), std::move(made.second));
            enter(Shown);
        });
}

void ArchiveReaderState::enter(Phase phase) {
    phase_ = phase;
    emit changed();
}
