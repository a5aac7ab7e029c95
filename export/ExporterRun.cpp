#include "export/Exporter.h"
#include "platform/ChildProcess.h"

namespace Exporter {

int run(const QString& tool, const QStringList& arguments) {
    platform::ChildProcess child({tool, arguments, std::nullopt});
    if (!child.start()) return -1;
    child.readAllOutput(); // read to its end and dropped, so the tool never stalls on a full pipe
    child.wait();
    return child.terminationStatus();
}

} // namespace Exporter
