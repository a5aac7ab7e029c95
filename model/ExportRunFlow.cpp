/*
 * Wires the flow to its own signals: a change of the chosen destination or of the offered places
 * rereads the volume's space and looks at the chosen folder.
 */
#include "model/ExportRunFlow.h"

#include "engine/OutlookWatch.h"
#include "engine/SleepWatch.h"

ExportRunFlow::ExportRunFlow(Model& model) : Flow(model) {
    // The chosen place changes with either.
    connect(this, &ExportRunFlow::destIdChanged, this, &ExportRunFlow::readDestSpace);
    connect(this, &ExportRunFlow::destsChanged, this, &ExportRunFlow::readDestSpace);
    connect(this, &ExportRunFlow::destIdChanged, this, &ExportRunFlow::lookAtChosenDest);
    connect(this, &ExportRunFlow::destsChanged, this, &ExportRunFlow::lookAtChosenDest);
}

ExportRunFlow::~ExportRunFlow() = default;
