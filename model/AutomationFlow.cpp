#include "model/AutomationFlow.h"

#include "model/Model.h"

AutomationFlow::AutomationFlow(Model& model) : Flow(model) {
    // The label list is read from config.tsv, which the status refresh loads.
    connect(model.health(), &HealthFlow::configRowsChanged, this,
            &AutomationFlow::managedLabelsChanged);
}

AutomationFlow::~AutomationFlow() = default;
