#include "platform/OpenPanel.h"

#include "platform/HomeFolder.h"
#include "platform/PortalFileChooser.h"

#include <QFile>

namespace platform {

void PortalOpenPanel::choose(const Request& request, Done done) {
    QVariantMap options{{QStringLiteral("directory"), true},
                        {QStringLiteral("multiple"), false},
                        {QStringLiteral("modal"), true}};
    if (!request.prompt.isEmpty()) options.insert(QStringLiteral("accept_label"), request.prompt);
    // The portal takes the folder as a null-terminated byte string.
    const QString start = request.startIn.isEmpty() ? realHome() : request.startIn;
    options.insert(QStringLiteral("current_folder"), QFile::encodeName(start) + '\0');
    // Without a portal, the program's own folder chooser asks instead.
    const auto askOtherwise = [this, request](Done d) { fallback_.choose(request, std::move(d)); };
    if (!askPortalFileChooser(QStringLiteral("OpenFile"), request.message, options, done,
                              askOtherwise))
        askOtherwise(std::move(done));
}

} // namespace platform
