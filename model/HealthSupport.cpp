/*
 * Carries a diagnosis out of the program, as a log file written to disk or as a message to
 * support. Both ways gather their text on the calling thread, do their file work through offMain,
 * and come back with a small result that drives the note shown to the user. The support path then
 * waits for Outlook and asks the engine to compose the message. When the folder, Outlook or the
 * engine fails, it ends in one shared fallback that uses the pasteboard and a mailto link.
 */
#include "foundation/AppInfo.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "model/DiagnosisReport.h"
#include "model/FileManager.h"
#include "model/HealthFlow.h"
#include "model/LogExport.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"
#include "platform/Pasteboard.h"
#include "platform/WebLinks.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Zero-padded from year to minute, so names sort by time, and free of colons, which some file
// systems refuse. 7 March 2025 at 9:05 gives "2025-03-07_0905"; two calls within the same minute
// give the same stamp.
QString fileStamp() {
    return platform::clock().now().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

// Used by both the composed message and the mailto fallback, so support sees the same subject
// whichever way the message was made.
QString subject() {
    return QStringLiteral("Dovane ") + AppInfo::version + QStringLiteral(": diagnoză");
}

} // namespace

void HealthFlow::exportLogs() {
    const QString name = QStringLiteral("Dovane-Jurnale-") + fileStamp() + QStringLiteral(".txt");
    struct Outcome {
        QString path;
        bool desktop = false;
        bool written = false;
    };
    // The facts are collected while the capture is built, before the work is handed over, so the
    // worker never reads this object. The lambda is mutable because addSystem completes its own
    // copy of the facts there.
    platform::offMain(
        this,
        [facts = diagnosisFacts(), name]() mutable {
            const LogExport::Place place = LogExport::place();
            Outcome out{place.folder + u'/' + name, place.desktop};
            DiagnosisReport::addSystem(facts);
            const QString text = LogExport::document(DiagnosisReport::build(facts));
            out.written = Files::writeAtomic(out.path, text.toUtf8());
            if (out.written)
                Log::i((out.desktop ? QStringLiteral("jurnale exportate pe Desktop (")
                                    : QStringLiteral("jurnale exportate în dosarul personal (")) +
                       QString::number(text.size()) + QStringLiteral(" caractere)"));
            return out;
        },
        [this](const Outcome& out) {
            if (out.written) FileManager::reveal(model_, {out.path});
            // The key depends on where the file was meant to go and on whether it was written: a
            // failed write outside the Desktop, for example, picks "dg.logs.failHome".
            const char* key = out.desktop ? (out.written ? "dg.logs.done" : "dg.logs.fail")
                                          : (out.written ? "dg.logs.doneHome" : "dg.logs.failHome");
            setLogsNote(model_.t(QString::fromLatin1(key)));
            timers().after(6000, this, [this] { setLogsNote(std::nullopt); });
        });
}

// Works in stages: write the files, wait for Outlook, compose. Each later stage starts from the
// callback of the one before, so the texts and the address are captured by value and outlive this
// call.
void HealthFlow::sendDiagnosisToSupport() {
    const QString report = diagText();
    if (report.isEmpty()) return;
    const QString to = AppInfo::supportEmail();
    const QString reportName = QStringLiteral("Dovane-Diagnoza-") + fileStamp() + ".txt";
    const QString body = QStringLiteral("Bună ziua,\n\nAtașat este raportul de diagnoză generat de "
                                        "Dovane ") +
                         AppInfo::version + QStringLiteral(".\n\nDescrierea problemei:\n\n");
    // The wait for the mail client may outlast the model.
    const QPointer<HealthFlow> self(this);
    // Needs nothing on disk: the report comes from the captured string, so this works even when no
    // file could be written. The link carries only the address and the subject; the report itself
    // waits on the pasteboard to be pasted.
    const auto fallBack = [self, report, to] {
        if (!self) return;
        platform::pasteboard().setText(report);
        // Built from parts rather than from one string, so QUrl and QUrlQuery take care of
        // encoding the spaces and the "ă" of the subject.
        QUrl link;
        link.setScheme(QStringLiteral("mailto"));
        link.setPath(to);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), subject());
        link.setQuery(query);
        if (link.isValid()) platform::webLinks().open(link);
        self->setDiagMailNote(self->model_.t(QStringLiteral("dg.mailFallback"), {{"to", to}}));
    };
    // Last stage, called once the wait has ended. Only an answer that begins with "OK" counts as
    // composed; any other output, an empty one included, takes the fallback, so the user is left
    // with the report either way.
    const auto compose = [self, to, fallBack](const QString& bodyPath, const QString& reportPath,
                                              bool running) {
        if (!self) return;
        if (!running) {
            fallBack();
            return;
        }
        self->engine().run({QStringLiteral("compose"), to, subject(), bodyPath, reportPath},
                           [self, to, fallBack](const QString& output) {
                               if (!self) return;
                               if (output.startsWith(QLatin1String("OK")))
                                   self->setDiagMailNote(
                                       self->model_.t(QStringLiteral("dg.mailed"), {{"to", to}}));
                               else
                                   fallBack();
                           });
    };
    // The files go into a folder of our own, made new and private for this message, so no other
    // user of the shared temporary folder can place or read them. Failed writes are not fatal:
    // the fallback copies the report from memory; without the folder it is taken at once.
    struct MailFiles {
        QString body;
        QString report;
    };
    platform::offMain(
        this,
        [report, body, reportName]() -> std::optional<MailFiles> {
            // QTemporaryDir replaces the six X's with characters that make the name unique, so
            // repeated messages never share a folder.
            QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dovane-diagnoza-XXXXXX"));
            if (!folder.isValid()) return std::nullopt;
            // Without this the folder would be deleted as soon as this lambda returns, before
            // Outlook could attach the report.
            folder.setAutoRemove(false); // the mail client reads the files later
            const MailFiles files{folder.filePath(QStringLiteral("dovane-diagnoza-corp.txt")),
                                  folder.filePath(reportName)};
            Files::writeAtomic(files.report, report.toUtf8());
            Files::writeAtomic(files.body, body.toUtf8());
            return files;
        },
        [compose, fallBack](const std::optional<MailFiles>& files) {
            if (!files) {
                fallBack();
                return;
            }
            // The paths are copied out of the optional because the wait may call back after this
            // function has returned and its argument is gone.
            OutlookWait::ensureRunning([compose, files = *files](bool running) {
                compose(files.body, files.report, running);
            });
        });
}
