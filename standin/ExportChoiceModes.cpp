#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "standin/ClientGate.h"
#include "standin/ExportModes.h"
#include "standin/ExportScope.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"
#include "standin/ProgressFile.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// What an export writes besides the message itself, per message: its lines in the side files.
constexpr qint64 kSideBytes = 512;

// The lines of one counted folder: "Y" per year, "U" for undated messages, "D" once complete.
QString countLines(const Mailbox& box, const QString& fid) {
    QMap<int, qint64> byYear;
    qint64 undated = 0;
    for (const QString& id : box.messagesIn(fid)) {
        faultStep();
        if (const auto year = ExportScope::yearOf(box.message(id)->facts.received))
            ++byYear[*year];
        else
            ++undated;
    }
    const bool crlf = faults().number(QStringLiteral("years-crlf")) != 0;
    const QString end = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString lines;
    for (auto it = byYear.cbegin(); it != byYear.cend(); ++it)
        lines += QStringLiteral("Y\t%1\t%2\t%3").arg(fid).arg(it.key()).arg(it.value()) + end;
    if (undated > 0) lines += QStringLiteral("U\t%1\t%2").arg(fid).arg(undated) + end;
    if (faults().number(QStringLiteral("years-no-done")) == 0)
        lines += QStringLiteral("D\t") + fid + end;
    return lines;
}

} // namespace

QString yearsMode(const QStringList& arguments) {
    if (arguments.size() < 3 || arguments[1].isEmpty()) return kExportOther;
    const auto spec = Tables::readUtf8(arguments[2]);
    if (!spec) return kExportOther + QStringLiteral("\tyears-spec");
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    Mailbox box(mailboxRoot());
    // Ids handed out now are kept, so a later run (a resume above all) sees the same ones.
    if (!box.save()) return kExportOther + QStringLiteral("\tmailbox");

    QList<QStringList> folders;
    for (const QString& line : spec->split(u'\n'))
        if (!line.isEmpty()) folders.append(line.split(u'\t'));
    ProgressFile progress(arguments[0]);
    // Started empty and rewritten whole after each folder, so the program's merge only ever
    // reads complete lines, and never lines of an earlier run.
    QString text;
    if (!Files::writeAtomic(arguments[1], {})) return kExportOther + QStringLiteral("\twrite");
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString& fid = folders[i][0];
        progress.report(i, folders.size(), folders[i].value(2));
        if (!box.folder(fid)) continue; // gone since the scan: its count stays unknown
        text += countLines(box, fid);
        if (!Files::writeAtomic(arguments[1], text.toUtf8()))
            return kExportOther + QStringLiteral("\twrite");
    }
    progress.report(folders.size(), folders.size(), {}, true);
    return QStringLiteral("OK");
}

QString estimateMode(const QStringList& arguments) {
    if (arguments.size() < 3) return kExportOther;
    const auto range = ExportScope::YearRange::parse(arguments[1]);
    if (!range) return kExportOther + QStringLiteral("\trange");
    const auto list = ExportScope::readList(arguments[2]);
    if (!list) return kExportOther + QStringLiteral("\texport.tsv");
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    Mailbox box(mailboxRoot());
    // Ids handed out now are kept, so a later run (a resume above all) sees the same ones.
    if (!box.save()) return kExportOther + QStringLiteral("\tmailbox");

    const QList<ExportScope::Item> items = list->folders.isEmpty()
                                               ? ExportScope::byCategory(box, *list, *range)
                                               : ExportScope::byFolder(box, *list, *range);
    ProgressFile progress(arguments[0]);
    qint64 bytes = 0;
    bool sure = qEnvironmentVariable("DOVANE_EXPORT") != u"save"; // saves change the bytes
    for (qsizetype i = 0; i < items.size(); ++i) {
        faultStep();
        progress.report(i, items.size(), items[i].label);
        const QFileInfo file(box.filePath(items[i].messageId));
        if (file.exists())
            bytes += file.size();
        else
            sure = false;
    }
    progress.report(items.size(), items.size(), {}, true);
    return QStringLiteral("OK\t%1\t%2\t%3\t%4")
        .arg(bytes)
        .arg(bytes + kSideBytes * items.size())
        .arg(items.size())
        .arg(sure ? 1 : 0);
}
