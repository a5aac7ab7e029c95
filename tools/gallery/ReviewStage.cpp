/*
 * Fills a model with a made-up export so that the review screens have something to show. Setting
 * the model does all the work: it writes message files under DOVANE_HOME, builds a plan that lists
 * them, and hands the plan to the model's cleanup object in the form the stage asks for. Pages can
 * then open one of the named messages in the reader or send a click to an item. The file paths in
 * the plan are relative to the export root, so the same helpers name a file when it is written and
 * when it is read.
 */
#include "ReviewStage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QQuickWindow>

namespace {

// The sender's date and the subject match the "html" row built in setModel, so the list and the
// opened message agree. The empty line after Content-Type ends the headers.
const char* const kHtml =
    "From: Harbour Lines <news@harbour-lines.example>\r\n"
    "To: Ana Popescu <ana@work.example>\r\n"
    "Date: Tue, 12 Mar 2024 09:30:00 +0100\r\n"
    "Subject: Spring timetable and a look back at winter\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/html; charset=utf-8\r\n\r\n"
    "<html><body style=\"font-family: sans-serif; color: #222\">"
    "<img src=\"https://images.harbour-lines.example/banner.png\" alt=\"Harbour Lines banner\" "
    "width=\"560\" height=\"120\">"
    "<h2>The spring timetable starts on 1 April</h2>"
    "<p>Ferries to the islands run <b>every 40 minutes</b> from 7:00 to 21:00.</p>"
    "<p><img src=\"https://images.harbour-lines.example/map.png\" alt=\"Route map\" "
    "width=\"240\" height=\"140\"></p>"
    "<p><a href=\"https://harbour-lines.example/timetable\">See the full timetable</a></p>"
    "<script>document.title = 'tracked'</script>"
    "</body></html>\r\n";

const char* const kText =
    "From: Mihai Ionescu <mihai@work.example>\r\n"
    "To: Ana Popescu <ana@work.example>\r\n"
    "Cc: Office <office@work.example>\r\n"
    "Date: Mon, 4 Nov 2019 16:05:00 +0100\r\n"
    "Subject: Minutes of the site meeting\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
    "--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
    "Hello Ana,\r\n\r\nattached are the minutes of Thursday's meeting at the bridge.\r\n"
    "The next visit is on 14 November at 10:00.\r\n\r\nMihai\r\n"
    "--B\r\nContent-Type: application/pdf; name=\"minutes-2019-10-31.pdf\"\r\n"
    "Content-Disposition: attachment; filename=\"minutes-2019-10-31.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJcTl8uXrCg==\r\n--B--\r\n";

// The closing slash matters, because relative paths are joined to the root by plain concatenation.
const QString kRoot = QStringLiteral("Exports/Dovane-Export_2026-03-14_0815/");

// Any name but "html" lands in Projects, "missing" included.
QString folderOf(const QString& which) {
    return which == QLatin1String("html") ? QStringLiteral("ana@work.example/Inbox/")
                                          : QStringLiteral("ana@work.example/Projects/");
}

// The path also serves as the message's ID, which later keys the map of roots, so two candidates
// must not share a path.
Cleanup::Candidate candidate(const QString& path, const QString& account, const QString& folder,
                             const QString& received, const QString& subject,
                             const QStringList& categories, qint64 bytes) {
    Cleanup::Candidate c;
    c.meta.path = path;
    c.meta.outlookID = path;
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = received;
    c.meta.subject = subject;
    c.meta.categories = categories;
    c.bytes = bytes;
    return c;
}

// A short plain message for each made-up row, so the reader shows whichever row is current.
QByteArray rowMessage(const QString& subject) {
    return QStringLiteral("From: Office <office@work.example>\r\nTo: Ana Popescu "
                          "<ana@work.example>\r\nSubject: %1\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                          "A message of the made-up export, kept here to be read.\r\n")
        .arg(subject)
        .toUtf8();
}

// Unset, unreadable, zero and negative values all give 40, so the list can't be asked for without
// generated rows.
int rows() {
    const int n = qEnvironmentVariableIntValue("DOVANE_GALLERY_ROWS");
    return n > 0 ? n : 40;
}

} // namespace

QString ReviewStage::stage() const {
    return qEnvironmentVariable("DOVANE_GALLERY_STAGE", QStringLiteral("list"));
}

QString ReviewStage::pathOf(const QString& which) const {
    return folderOf(which) + which + QStringLiteral(".eml");
}

// Runs the whole setup each time a model is set, overwriting the message files. A null model is
// stored and nothing else happens.
void ReviewStage::setModel(Model* model) {
    model_ = model;
    if (!model) return;
    const QString root = QDir(qEnvironmentVariable("DOVANE_HOME")).filePath(kRoot);
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(root + folderOf("html"));
    QDir().mkpath(root + folderOf("text"));
    for (const auto& [which, data] : {std::pair{"html", kHtml}, std::pair{"text", kText}}) {
        QFile f(root + pathOf(which));
        if (f.open(QIODevice::WriteOnly)) f.write(data);
    }

    Cleanup::MultiPlan mp;
    // Only the first two rows have a file written above. The third stands for a message that has
    // left its place since the export, so no file is made for it.
    mp.plan.eligible = {
        candidate(pathOf("html"), "ana@work.example", "Inbox", "2024-03-12 09:30:00",
                  "Spring timetable and a look back at winter", {"Travel"}, 48'200),
        candidate(pathOf("text"), "ana@work.example", "Projects/Harbour bridge",
                  "2019-11-04 16:05:00", "Minutes of the site meeting", {"Clients"}, 131'000),
        candidate(pathOf("missing"), "ana@work.example", "Receipts", "2021-06-30 12:00:00",
                  "Receipt 2021-06 (moved since the export)", {"Invoices"}, 9'400),
    };
    const QStringList accounts{"ana@work.example", "Pe acest Mac"};
    const QStringList folders{
        "Inbox", "Projects/Harbour bridge", "Receipts", "[Gmail]/Sent Mail", "Archive 2019", ""};
    const QStringList subjects{"Invoice for March",
                               "Re: site visit on Thursday",
                               "Your order has shipped",
                               "Photos from the island trip",
                               "Quarterly report, final draft",
                               "Lunch on Friday?",
                               "Meeting notes",
                               ""};
    const QList<QStringList> labels{{"Clients"}, {"Travel"}, {}, {"Invoices", "Clients"}, {}};
    QDir().mkpath(root + QStringLiteral("rows"));
    // The remainders use different steps so that the columns vary independently. Row 3 gets
    // 2017-04-04 10:03:00, the second account, "[Gmail]/Sent Mail", the island photos subject, two
    // labels and 2000 + 23757 = 25757 bytes.
    for (int i = 0; i < rows(); ++i) {
        // Steps of 7 modulo 10 visit all ten years from 2016 to 2025 before repeating.
        const int year = 2016 + (i * 7) % 10;
        // Rows 5, 28, 51 and so on have no date, to show how the list treats one. Days stop at 28,
        // so each generated date exists in every month.
        const QString received = i % 23 == 5 ? QString()
                                             : QStringLiteral("%1-%2-%3 10:%4:00")
                                                   .arg(year)
                                                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                                   .arg(i % 60, 2, 10, QLatin1Char('0'));
        const QString path = QStringLiteral("rows/%1.eml").arg(i);
        QFile file(root + path);
        if (file.open(QIODevice::WriteOnly)) file.write(rowMessage(subjects[i % subjects.size()]));
        // Steps of 5 through six folders reach them all, the empty name included. Rows 3, 10, 17
        // and so on belong to the second account.
        mp.plan.eligible.append(candidate(path, accounts[i % 7 == 3 ? 1 : 0],
                                          folders[(i * 5) % folders.size()], received,
                                          subjects[i % subjects.size()], labels[i % labels.size()],
                                          2'000 + (i * 7'919) % 90'000));
    }
    // "summary": the plan is the free-space tab's check, as its pro side panel charts it.
    if (stage() == QLatin1String("summary")) {
        // The summary takes only the plan, so this stage leaves before read marks, roots and held
        // counts are filled in.
        model->cleanup()->setSummary(mp.plan);
        return;
    }
    const bool unread = stage() == QLatin1String("kept");
    // Each message needs an entry in rootOf, since its own path is only relative to the export
    // folder.
    for (Cleanup::Candidate& c : mp.plan.eligible) {
        c.meta.isRead = !unread;
        mp.rootOf.insert(c.meta.outlookID, root);
    }
    // The export holds more than the list: some moved by an earlier run, some changed since.
    mp.held.insert(root, {int(mp.plan.eligible.size()) + 25, 12});
    model->cleanup()->reviewPlanned(mp, {}, {});
}

// Sends the events straight to the window rather than to the item, so the window finds the target
// under the point as it does for a real pointer. Whatever covers the item's middle therefore gets
// the click. An item that is null or not in a window is ignored.
void ReviewStage::click(QQuickItem* item, bool right) const {
    if (!item || !item->window()) return;
    const QPointF at = item->mapToScene({item->width() / 2, item->height() / 2});
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // A click needs both events in this order. The pressed-buttons state holds the button during
    // the press and is empty on release, as it describes the state after the event.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, item->window()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, {});
        // sendEvent delivers before it returns, which lets the event live on the stack.
        QCoreApplication::sendEvent(item->window(), &event);
    }
}

// Does nothing without a reader or once the model is gone; the guarded pointer turns null when the
// model is destroyed.
void ReviewStage::read(ReviewReaderState* reader, const QString& which) const {
    if (reader && model_) reader->select(*model_->cleanup(), pathOf(which));
}
