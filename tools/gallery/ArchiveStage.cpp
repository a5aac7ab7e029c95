/*
 * Builds a small export on disk and shows it through the real archive model. open() writes one
 * .eml file per sample, lists them all in MANIFEST.csv and hands the folder to the model, so it
 * has to run before searchAndSelect(). The search answers later, so the selection is made from a
 * timer that polls the model. click() needs no model: it sends a mouse click to an item already on
 * screen.
 */
#include "ArchiveStage.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

namespace {

// Relative to DOVANE_HOME. The closing slash matters: file paths are appended to the root by plain
// concatenation.
const QString kArchiveRoot = QStringLiteral("Exports/Dovane-Export_2026-03-14_0815/");

struct ArchiveSample {
    const char* folder;
    const char* from;
    const char* subject;
    const char* date;
    const char* body;
    bool attachment;
};

// The folder goes into a path template and, unquoted, into a CSV line, so it must hold no comma
// and no percent marker such as %1.
const ArchiveSample kArchiveSamples[] = {
    {"ana@work.example/Inbox", "Harbour Lines <news@harbour-lines.example>",
     "Spring timetable and a look back at winter", "Tue, 12 Mar 2024 09:30:00 +0100",
     "Ferries to the islands run every 40 minutes from 7:00 to 21:00 this spring.", false},
    {"ana@work.example/Projects/Harbour bridge", "Mihai Ionescu <mihai@work.example>",
     "Minutes of the site meeting", "Mon, 4 Nov 2019 16:05:00 +0100",
     "Attached are the minutes of Thursday's meeting at the bridge. The next visit is on 14 "
     "November.",
     true},
    {"ana@work.example/Inbox", "Elena Radu <elena@home.example>", "Photos from the island trip",
     "Sat, 20 Jul 2023 18:12:00 +0200",
     "Here are the photos from the ferry and the harbour, the timetable was kind to us.", true},
    {"ana@work.example/Receipts", "Shop <orders@shop.example>", "Your order has shipped",
     "Wed, 30 Jun 2021 12:00:00 +0200", "Your parcel is on its way.", false},
    {"ana@work.example/Projects/Harbour bridge", "\"Office\" <office@work.example>",
     "Quarterly report, final draft", "Thu, 5 Jan 2023 08:45:00 +0100",
     "The final draft of the quarterly report, with the bridge timetable in section 3.", true},
    {"ana@work.example/Inbox", "Dan Pop <dan@home.example>", "Lunch on Friday?",
     "Fri, 2 Feb 2024 11:00:00 +0100", "Lunch on Friday?", false},
    {"ana@work.example/Inbox", "Harbour Lines <news@harbour-lines.example>", "Winter timetable",
     "Mon, 6 Nov 2023 07:00:00 +0100",
     "From 1 November the ferries run every hour; the last one leaves at 20:00.", false},
};

// Builds the message with CRLF line ends, and an empty line closes each header block. With an
// attachment the body becomes the first of two parts: "--B" opens each part and "--B--" ends the
// message, so no body may contain a line that starts with "--B".
QByteArray archiveEml(const ArchiveSample& s) {
    QByteArray out = QByteArray("From: ") + s.from + "\r\nTo: Ana Popescu <ana@work.example>\r\n" +
                     "Subject: " + s.subject + "\r\nDate: " + s.date + "\r\nMIME-Version: 1.0\r\n";
    if (!s.attachment)
        return out + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + s.body + "\r\n";
    return out +
           "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
           s.body +
           "\r\n--B\r\nContent-Type: application/pdf; name=\"notes.pdf\"\r\n"
           "Content-Disposition: attachment; filename=\"notes.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJcTl8uXrCg==\r\n--B--\r\n";
}

} // namespace

ArchiveStage::ArchiveStage(QObject* parent) : QObject(parent) {}

QString ArchiveStage::stage() const {
    return qEnvironmentVariable("DOVANE_GALLERY_STAGE", QStringLiteral("results"));
}

void ArchiveStage::open() {
    if (stage() == QLatin1String("empty")) {
        // No value stands for having no export, and nothing is written to disk.
        model_.prepare(std::nullopt);
        return;
    }
    const QString root = QDir(qEnvironmentVariable("DOVANE_HOME")).filePath(kArchiveRoot);
    QByteArray manifest = "path,bytes,sha256,message_id\n";
    int n = 0;
    for (const ArchiveSample& s : kArchiveSamples) {
        const QString path = QStringLiteral("%1/%2.eml").arg(QString::fromUtf8(s.folder)).arg(++n);
        QDir().mkpath(root + QString::fromUtf8(s.folder));
        QFile file(root + path);
        const QByteArray data = archiveEml(s);
        if (file.open(QIODevice::WriteOnly)) file.write(data);
        // The size is that of the bytes built above, so it agrees with the file. The hash and
        // message id columns hold just a dash.
        manifest += path.toUtf8() + ',' + QByteArray::number(data.size()) + ",-,-\n";
    }
    QFile list(root + QStringLiteral("MANIFEST.csv"));
    if (list.open(QIODevice::WriteOnly)) list.write(manifest);
    model_.prepare(root);
}

void ArchiveStage::searchAndSelect(const QString& query) {
    model_.setQuery(query);
    model_.reload();
    // The first row once the search has answered.
    auto* poll = new QTimer(this);
    // Looks again every 50 ms while the search runs or the list is empty; a query that matches
    // nothing keeps the timer going until this object is destroyed. The timer is removed with
    // deleteLater() because this code runs inside its own signal.
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (model_.searching() || model_.rows().isEmpty()) return;
        model_.select(QString::fromStdString(model_.rows().first().path));
        poll->deleteLater();
    });
    poll->start(50);
}

void ArchiveStage::click(QQuickItem* root, const QString& name) {
    if (!root || !root->window()) return;
    // Several items may share the name, for example in a hidden popover, so hidden ones are passed
    // over and the first visible one is clicked.
    for (QQuickItem* item : root->findChildren<QQuickItem*>(name)) {
        if (!item->isVisible()) continue;
        // The click is sent to the window, so the item's centre is mapped to scene coordinates: an
        // unscaled 80 by 20 item at (100, 50) is clicked at (140, 60).
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(root->window(), Qt::LeftButton, {}, centre.toPoint());
        return;
    }
}
