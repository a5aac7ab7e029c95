#include "model/ExportRunFlow.h"

#include "engine/OutlookWatch.h"
#include "engine/SleepWatch.h"

ExportRunFlow::ExportRunFlow(Model& model) : Flow(model) {}

ExportRunFlow::~ExportRunFlow() = default;
