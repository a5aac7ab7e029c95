/*
 * Joins the model's progress reports to a smoothed value and derives the ring's figure and arc
 * from it. Reports only move the value's target; its own ticks change what is drawn, and both
 * paths end in drawnChanged.
 */
#include "ui/progress/ProgressFeed.h"

#include "ui/progress/ProgressTexts.h"

#include <algorithm>

ProgressFeed::ProgressFeed(QObject* parent) : ModelReader(parent), value_(new SmoothValue(this)) {
    connect(value_, &SmoothValue::shownChanged, this, &ProgressFeed::drawnChanged);
}

QList<QMetaObject::Connection> ProgressFeed::follow(Model& m) {
    return {connect(&m, &Model::progressChanged, this,
                    [this] {
                        value_->set(model()->progress());
                        emit knownChanged();
                        // Needed even though set() leaves the drawn value alone: figure() also
                        // depends on whether a fraction is known.
                        emit drawnChanged();
                    }),
            connect(&m, &Model::progressLabelChanged, this, &ProgressFeed::labelChanged)};
}

void ProgressFeed::reread() {
    emit knownChanged();
    emit labelChanged();
    emit drawnChanged();
}

bool ProgressFeed::known() const {
    return model() && model()->progress().has_value();
}

QString ProgressFeed::label() const {
    return model() ? model()->placeLabel(model()->progressLabel()) : QString();
}

QString ProgressFeed::place() const {
    return ProgressTexts::place(label());
}

QString ProgressFeed::figure() const {
    // Both conditions must hold: a known fraction of 0 reads "0%", and a value already drawn keeps
    // its percentage when the report goes away.
    if (!known() && value_->shown() < 0.01) return QStringLiteral("\u2026");
    return QString::number(value_->percent()) + u'%';
}

double ProgressFeed::arc() const {
    return std::clamp(value_->shown(), 0.004, 1.0);
}

void ProgressFeed::appear() {
    // The reset has to come first, because set() ignores a fraction that is not above the previous
    // target.
    value_->reset();
    if (model()) value_->set(model()->progress());
    value_->start();
}

void ProgressFeed::cancel() {
    if (model()) model()->cancelRun();
}
