#pragma once
#include "export/ExportInfo.h"

#include <functional>

class KnownExports;

// What the buttons of the export card, the export rows and the More menu start on the known
// exports. An
// operation that is not built yet stays empty and its button is not shown; wiring one is one
// entry in exportOps().
struct ExportOps {
    using Op = std::function<void(KnownExports&)>;
    using OnExport = std::function<void(KnownExports&, const ExportInfo&)>;
    // The last export's card.
    Op openLast;   // its folder, or the packed file shown in the file manager
    Op relocate;   // point to its new place
    Op ignore;     // stop following it
    Op watch;      // follow it again and check it at once
    Op retry;      // a light check past the throttle
    Op verifyLast; // the full check ...
    Op cancelLast; // ... and its cancel
    // Any export.
    OnExport archive; // the archive window on the export
    OnExport move;
    OnExport remove;
    // Earlier exports' rows.
    OnExport openEarlier;
    OnExport verifyEarlier;
    OnExport cancelEarlier;
};

// The operations the known exports offer.
const ExportOps& exportOps();
