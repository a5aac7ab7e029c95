/*
 * Turns a selected path into the phase and text the pane shows. select() looks the path up among
 * the listed messages, finds its export root, enters Loading and hands the reading and parsing to
 * a worker. The answer comes back to this object and ends in Shown or Failed.
 */
#include "ui/freespace/ReviewReaderState.h"

#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "platform/OffMain.h"
#include "ui/webview/WebViews.h"

#include <QFile>

#include <algorithm>

namespace {

struct Parsed {
    CleanupModel::ViewedMessage viewed;
    MessageSheetState::Content content;
};

} // namespace

ReviewReaderState::ReviewReaderState(QObject* parent)
    : QObject(parent), sheet_(new MessageSheetState(this)) {}

QString ReviewReaderState::note() const {
    switch (phase_) {
    case Hint:
        return AT(QStringLiteral("fr.pick"));
    case Loading:
        return AT(QStringLiteral("fr.loading"));
    case Failed:
        return AT(QStringLiteral("cl.err.read"));
    case Shown:
        break;
    }
    return {};
}

void ReviewReaderState::select(const CleanupModel& cleanup, const std::optional<QString>& path) {
    // Raised before the early returns, so clearing the selection also outdates a parse under way:
    // with 4 loading, a select() without a path makes it 5, and the answer that carries 4 is
    // dropped.
    const quint64 generation = ++generation_;
    if (!path) return enter(Hint);
    const QList<Cleanup::Candidate>& listed = cleanup.picked().listed;
    const auto found = std::find_if(listed.cbegin(), listed.cend(),
                                    [&](const auto& c) { return c.meta.path == *path; });
    if (found == listed.cend()) return enter(Failed);
    const auto root = cleanup.rootOf().constFind(found->meta.outlookID);
    if (root == cleanup.rootOf().constEnd()) return enter(Failed);
    enter(Loading);

    // The worker gets copies of all it needs: `found` and `root` point into lists of `cleanup`
    // that may change before it runs.
    const bool webViews = Ui::webViewsAvailable();
    platform::offMain(
        this,
        [root = *root, path = *path, folder = found->meta.folder,
         webViews]() -> std::optional<Parsed> {
            // Opened beneath the export, never through a link.
            auto message =
                MailParse::parseBeneath(Beneath::Root(QFile::encodeName(root).toStdString()),
                                        QFile::encodeName(path).toStdString());
            if (!message) return std::nullopt;
            CleanupModel::ViewedMessage viewed(root, path, folder, std::move(*message));
            MessageSheetState::Content content = MessageSheetState::contentOf(viewed, webViews);
            return Parsed{std::move(viewed), std::move(content)};
        },
        [this, generation](std::optional<Parsed> parsed) {
            if (generation != generation_) return; // the selection changed meanwhile
            if (!parsed) return enter(Failed);
            // The sheet is filled before the phase changes, so whoever hears changed() with Shown
            // finds this message in it, not the one before.
            sheet_->show(std::move(parsed->viewed), std::move(parsed->content));
            enter(Shown);
        });
}

void ReviewReaderState::enter(Phase phase) {
    phase_ = phase;
    emit changed();
}
