/*
 * Keeps marks, one selection and a range anchor as paths over an ordered list. A hash from path to
 * place answers both whether a path is listed and where. setListed drops marks and a selection
 * that left the list but not the anchor, so tap checks the anchor before using it.
 */
#include "ui/freespace/ReviewMarks.h"

#include <algorithm>

void ReviewMarks::setListed(const QStringList& listed) {
    listed_ = listed;
    position_.clear();
    position_.reserve(listed.size());
    for (qsizetype i = 0; i < listed.size(); ++i)
        position_.insert(listed[i], i);
    if (selected_ && !isListed(*selected_)) selected_.reset();
    for (auto it = marked_.begin(); it != marked_.end();)
        it = isListed(*it) ? std::next(it) : marked_.erase(it);
}

void ReviewMarks::tap(const QString& path, Keys keys) {
    if (!isListed(path)) return;
    if (keys.shift && anchor_ && isListed(*anchor_)) {
        // The anchor stays put, so the next Shift-click spans from it again: with a to e listed
        // and the anchor on b, d marks b to d, then a marks a and b.
        const qsizetype from = position_.value(*anchor_), to = position_.value(path);
        marked_.clear();
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            marked_.insert(listed_[i]);
        selected_ = path;
        return;
    }
    if (keys.toggle) {
        if (marked_.remove(path)) {
            anchor_ = path;
            return;
        }
        marked_.insert(path);
    } else {
        marked_ = {path};
    }
    selected_ = path;
    anchor_ = path;
}

void ReviewMarks::markAll() {
    marked_ = QSet<QString>(listed_.cbegin(), listed_.cend());
}

QStringList ReviewMarks::targets(const QString& path) const {
    if (!isListed(path)) return {};
    // Copied from a set, so the paths come in no fixed order.
    if (marked_.size() > 1 && marked_.contains(path))
        return QStringList(marked_.cbegin(), marked_.cend());
    return {path};
}

QStringList ReviewMarks::spaceTargets() const {
    if (!marked_.isEmpty()) return QStringList(marked_.cbegin(), marked_.cend());
    if (selected_) return {*selected_};
    return {};
}

bool ReviewMarks::highlighted(const QString& path) const {
    return marked_.isEmpty() ? selected_ == path : marked_.contains(path);
}
