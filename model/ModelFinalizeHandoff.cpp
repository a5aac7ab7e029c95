#include "model/Model.h"

// The finishing stage takes over a run the engine ended without pausing. Until it is in place
// the run is recorded as finalizing, so that the next start offers it for resuming and nothing
// staged is lost.
void Model::finalizeExport(const PausedExport& run, const Dest& dest, int abortCode) {
    Q_UNUSED(dest);
    PausedExport handed = run;
    handed.phase = QStringLiteral("finalizing");
    handed.finalAbort = abortCode;
    handed.reason.reset();
    handed.save();
}
