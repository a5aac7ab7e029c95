#include "platform/HomeFolder.h"

#include "base/BaseFolder.h"
#include "platform/ChildProcess.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace platform {

QString PosixHomeFolder::path() const {
    return QFile::decodeName(QByteArray::fromStdString(BaseFolder::home()));
}

std::optional<QString> desktopFolder() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (tool.isEmpty()) return std::nullopt;
    // The tool reads the user's folder names under the home folder it is given; a relative
    // configuration folder is none, as the tool's own rules have it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), realHome());
    if (!env.value(QStringLiteral("XDG_CONFIG_HOME")).startsWith(u'/'))
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const std::optional<QByteArray> out = runForOutput(
        {tool, {QStringLiteral("DESKTOP")}, env.toStringList()}, std::chrono::seconds(10));
    if (!out) return std::nullopt;
    const QString folder = QFile::decodeName(out->endsWith('\n') ? out->chopped(1) : *out);
    if (!folder.startsWith(u'/')) return std::nullopt;
    return folder;
}

} // namespace platform
