/*
 * Asks the engine for the type and server of each mail account. The engine writes its answer to a
 * private temporary file, which is parsed line by line into two maps keyed by account and then
 * removed, whether the call succeeded or not.
 */
#include "freespace/CleanupModel.h"

#include "base/RegularFile.h"
#include "engine/Engine.h"
#include "engine/UserTemp.h"

#include <QFile>

namespace {

// A list of accounts; beyond these sizes it is damage.
constexpr int64_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr size_t kMaxLineBytes = 64 * 1024;

} // namespace

CleanupModel::AccountInfo CleanupModel::fetchAccountInfo() {
    AccountInfo info;
    const QString path =
        UserTemp::makePrivateFile(QStringLiteral("dovane-acct-"), QStringLiteral(".tsv"));
    if (path.isEmpty()) return info;
    const QString answer = Engine::runSync({QStringLiteral("account-types"), path});
    if (answer.startsWith(QLatin1String("OK")))
        info = readAccountInfo(path);
    else
        info.engineBusy = answer.section(u'\n', 0, 0) == QLatin1String("ERR\tbusy");
    QFile::remove(path);
    return info;
}

CleanupModel::AccountInfo CleanupModel::readAccountInfo(const QString& path) {
    AccountInfo read;
    bool valid = true;
    const auto status = RegularFile::forEachLine(
        QFile::encodeName(path).toStdString(), kMaxFileBytes, kMaxLineBytes,
        [&](std::string_view bytes) {
            const QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
            // One line of broken UTF-8 clears the flag for good: later lines are skipped and the
            // caller gets empty maps instead of a partial list.
            if (!line.isValidUtf8()) valid = false;
            if (!valid || line.isEmpty()) return;
            const QStringList fields = QString::fromUtf8(line).split(u'\t');
            // A line of Work, imap, imap.gmail.com fills both maps under Work; with two fields the
            // server stays unknown, and with one the line is skipped.
            if (fields.size() < 2) return;
            read.types.insert(fields[0], fields[1]);
            if (fields.size() >= 3) read.servers.insert(fields[0], fields[2]);
        });
    if (status != RegularFile::Contents::Status::ok || !valid) return {};
    return read;
}
