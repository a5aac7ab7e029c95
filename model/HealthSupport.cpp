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
#include "platform/HomeFolder.h"
#include "platform/OffMain.h"
#include "platform/Pasteboard.h"
#include "platform/WebLinks.h"

#include <QDir>
#include <QPointer>
#include <QUrlQuery>

namespace {

QString fileStamp() {
    return platform::clock().now().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

QString subject() {
    return QStringLiteral("Dovane ") + AppInfo::version + QStringLiteral(": diagnoză");
}

} // namespace

void HealthFlow::exportLogs() {
    const QString path = platform::realHome() + QStringLiteral("/Desktop/Dovane-Jurnale-") +
                         fileStamp() + QStringLiteral(".txt");
    platform::offMain(
        this,
        [facts = diagnosisFacts(), path]() mutable {
            DiagnosisReport::addSystem(facts);
            const QString text = LogExport::document(DiagnosisReport::build(facts));
            if (!Files::writeAtomic(path, text.toUtf8())) return false;
            Log::i(QStringLiteral("jurnale exportate pe Desktop (") + QString::number(text.size()) +
                   QStringLiteral(" caractere)"));
            return true;
        },
        [this, path](bool written) {
            if (written) FileManager::reveal(model_, {path});
            setLogsNote(model_.t(written ? QStringLiteral("dg.logs.done")
                                         : QStringLiteral("dg.logs.fail")));
            timers().after(6000, this, [this] { setLogsNote(std::nullopt); });
        });
}

void HealthFlow::sendDiagnosisToSupport() {
    const QString report = diagText();
    if (report.isEmpty()) return;
    const QString to = AppInfo::supportEmail();
    const QString temp = QDir::tempPath() + u'/';
    const QString reportPath = temp + QStringLiteral("Dovane-Diagnoza-") + fileStamp() + ".txt";
    const QString bodyPath = temp + QStringLiteral("dovane-diagnoza-corp.txt");
    const QString body = QStringLiteral("Bună ziua,\n\nAtașat este raportul de diagnoză generat de "
                                        "Dovane ") +
                         AppInfo::version + QStringLiteral(".\n\nDescrierea problemei:\n\n");
    // The wait for the mail client may outlast the model.
    const QPointer<HealthFlow> self(this);
    const auto fallBack = [self, report, to] {
        if (!self) return;
        platform::pasteboard().setText(report);
        QUrl link;
        link.setScheme(QStringLiteral("mailto"));
        link.setPath(to);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), subject());
        link.setQuery(query);
        if (link.isValid()) platform::webLinks().open(link);
        self->setDiagMailNote(self->model_.t(QStringLiteral("dg.mailFallback"), {{"to", to}}));
    };
    const auto compose = [self, to, reportPath, bodyPath, fallBack](bool running) {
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
    // Failed writes are not fatal: the fallback copies the report from memory.
    platform::offMain(
        this,
        [report, body, reportPath, bodyPath] {
            Files::writeAtomic(reportPath, report.toUtf8());
            Files::writeAtomic(bodyPath, body.toUtf8());
        },
        [compose] { OutlookWait::ensureRunning(compose); });
}
