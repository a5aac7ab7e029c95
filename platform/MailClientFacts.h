#pragma once
#include <QString>

#include <array>
#include <optional>

namespace platform {

// The simulated mail client's state, kept as "mail-client.tsv" in the mailbox root so the
// program's platform layer and the stand-in engine read the same facts. One "key TAB value"
// pair per line; unknown keys are ignored, missing ones keep the defaults below.
struct MailClientFacts {
    bool running = true;            // "running": "1" or "0"
    qint64 launchedAt = 0;          // "launched": seconds since 1970; 0 when unknown
    bool newClient = false;         // "new-client": "1" when the uncontrollable new client runs
    QString automation = "allowed"; // "automation": "allowed", "denied" or "not-asked"
    QString location;               // "location": where the client's program lies; may be empty

    static QString fileName() { return QStringLiteral("mail-client.tsv"); }
    // The mailbox root: DOVANE_MAILBOX, else "Mailbox" in the base folder.
    static QString defaultRoot();

    // The facts of the mailbox at `root`; a missing or unreadable file gives the defaults.
    static MailClientFacts read(const QString& root);
    // The facts as written, or none when the file is missing, empty (its writer may still be at
    // work), unreadable, larger than a facts file can be, or no regular file.
    static std::optional<MailClientFacts> readWritten(const QString& root);
    static MailClientFacts parse(const QByteArray& text);

    QByteArray serialize() const;
};

// The facts of one mailbox for a run that looks before every message: the file is read again
// only when it changed since the last look (another file, size, or change time) or changed
// less than a second ago.
class MailClientFactsWatch {
public:
    explicit MailClientFactsWatch(QString root) : root_(std::move(root)) {}
    MailClientFacts now();

private:
    QString root_;
    std::optional<std::array<qint64, 6>> seen_;
    MailClientFacts facts_;
};

} // namespace platform
