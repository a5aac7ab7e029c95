#include "platform/OpenPanel.h"

#include "platform/PortalFileChooser.h"

namespace platform {

void PortalOpenPanel::choose(const Request& request, Done done) {
    QVariantMap options{{QStringLiteral("directory"), true},
                        {QStringLiteral("multiple"), false},
                        {QStringLiteral("modal"), true}};
    if (!request.prompt.isEmpty()) options.insert(QStringLiteral("accept_label"), request.prompt);
    // Without a portal, Qt's own dialog asks instead.
    const auto askOtherwise = [this, request](Done d) { fallback_.choose(request, std::move(d)); };
    if (!askPortalFileChooser(QStringLiteral("OpenFile"), request.message, options, done,
                              askOtherwise))
        askOtherwise(std::move(done));
}

} // namespace platform
