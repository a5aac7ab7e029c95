/*
 * Presents the archive model to the card as plain strings, numbers and flags. Getters read the
 * model on every call, so nothing is cached here. The constructor maps the model's many change
 * signals onto four of the card's own, for the open state, the archive info, the indexing progress
 * and the restore report. The model is held by reference and must outlive this object.
 */
#include "ui/archive/ArchiveCardState.h"

#include "archive/ArchiveModel.h"
#include "foundation/Texts.h"

ArchiveCardState::ArchiveCardState(ArchiveModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    ArchiveModel* m = &model;
    connect(m, &ArchiveModel::reportOpenChanged, this, &ArchiveCardState::openChanged);
    // Any of these three changes can alter the card's text, so they share one signal. A getter
    // that reads a further model value needs that value's signal in the matching group.
    for (auto input : {&ArchiveModel::statsChanged, &ArchiveModel::currentChanged,
                       &ArchiveModel::summaryChanged})
        connect(m, input, this, &ArchiveCardState::infoChanged);
    for (auto input : {&ArchiveModel::indexingChanged, &ArchiveModel::indexDoneChanged,
                       &ArchiveModel::indexTotalChanged, &ArchiveModel::unavailableChanged})
        connect(m, input, this, &ArchiveCardState::indexChanged);
    connect(m, &ArchiveModel::restoreReportChanged, this, &ArchiveCardState::reportChanged);
}

bool ArchiveCardState::open() const {
    return model_.reportOpen();
}
// Only passes the wish on; openChanged follows from the model's own signal, so the card and the
// model cannot disagree.
void ArchiveCardState::setOpen(bool open) {
    model_.setReportOpen(open);
}
QString ArchiveCardState::shortLine() const {
    return model_.cardShort();
}
bool ArchiveCardState::hasInfo() const {
    return model_.cardInfo().has_value();
}

QString ArchiveCardState::account() const {
    const auto info = model_.cardInfo();
    return info ? info->account : QString();
}

QString ArchiveCardState::count() const {
    const auto info = model_.cardInfo();
    return info ? info->count : QString();
}

// Two things may be absent, the info as a whole or just its dates, and both give an empty string.
// The same holds for attachments.
QString ArchiveCardState::dates() const {
    const auto info = model_.cardInfo();
    return info && info->dates ? *info->dates : QString();
}

QString ArchiveCardState::attachments() const {
    const auto info = model_.cardInfo();
    return info && info->attachments ? *info->attachments : QString();
}

QString ArchiveCardState::exportOf() const {
    return AT(QStringLiteral("ar.card.exportOf"), {{QStringLiteral("d"), model_.exportDateText()}});
}

QString ArchiveCardState::folderName() const {
    return model_.exportFolderName();
}
// An empty string stands for a model without a root.
QString ArchiveCardState::root() const {
    return model_.root().value_or(QString());
}
bool ArchiveCardState::unavailable() const {
    return model_.unavailable();
}
QString ArchiveCardState::unavailableText() {
    return AT(QStringLiteral("ar.unavailable"));
}
bool ArchiveCardState::indexing() const {
    return model_.indexing();
}
int ArchiveCardState::indexDone() const {
    return model_.indexDone();
}
int ArchiveCardState::indexTotal() const {
    return model_.indexTotal();
}

// While the total is below 1 there is nothing to count against, so a text without numbers is used.
// With 120 done of 4000, both numbers are formatted and put into the other text.
QString ArchiveCardState::indexingText() const {
    if (model_.indexTotal() < 1) return AT(QStringLiteral("ar.indexing.first"));
    return AT(QStringLiteral("ar.indexing"),
              {{QStringLiteral("d"), ArchiveModel::number(model_.indexDone())},
               {QStringLiteral("t"), ArchiveModel::number(model_.indexTotal())}});
}

bool ArchiveCardState::hasReport() const {
    return model_.restoreReport().has_value();
}

// Empty without a report; otherwise the title carries the date label of the report's time.
QString ArchiveCardState::reportTitle() const {
    if (!model_.restoreReport()) return {};
    return AT(QStringLiteral("rr.title"),
              {{QStringLiteral("d"), RestoreReport::dateLabel(model_.restoreReport()->time)}});
}

// False also when there is no report, so hasReport is needed to tell that case from an incomplete
// restore.
bool ArchiveCardState::reportComplete() const {
    return model_.restoreReport() && model_.restoreReport()->complete();
}

QString ArchiveCardState::reportHeadline() const {
    return model_.restoreReport() ? RestoreReport::headline(*model_.restoreReport()) : QString();
}

// Without a report the list is empty, so a caller can go through it without checking first.
QStringList ArchiveCardState::reportDetails() const {
    return model_.restoreReport() ? RestoreReport::details(*model_.restoreReport()) : QStringList();
}
