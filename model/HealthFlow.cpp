/*
 * Loads the stored settings, ties the update strip to what it depends on and starts the two
 * triggers that look for changed files.
 */
#include "model/HealthFlow.h"

#include "foundation/DebugMode.h"
#include "foundation/State.h"
#include "model/Timers.h"
#include "platform/Activation.h"

HealthFlow::HealthFlow(Model& model) : Flow(model) {
    readSettings();
    // The strip's visibility has no setter of its own, so a change of either input must announce
    // it.
    connect(this, &HealthFlow::updateChanged, this, &HealthFlow::showUpdateStripChanged);
    connect(this, &HealthFlow::updateLaterForChanged, this, &HealthFlow::showUpdateStripChanged);
}

// Defined here because the header only declares Ticker, which unique_ptr needs complete to delete.
HealthFlow::~HealthFlow() = default;

void HealthFlow::readSettings() {
    setUpdateLaterFor(State::get(QStringLiteral("updateLater")));
    setDebugOn(DebugMode::on());
}

void HealthFlow::watchDisk() {
    diskTimer_ = timers().every(15000, this, [this] { reloadIfChangedOnDisk(); });
    diskActive_ = connect(&platform::activation(), &platform::Activation::activated, this,
                          [this] { reloadIfChangedOnDisk(); });
}
