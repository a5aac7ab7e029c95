#pragma once
// A finished export folder: small whole messages and a MANIFEST.csv that lists them.
#include "base/Sha256.h"
#include "tests/support/TestHome.h"

#include <QByteArray>
#include <QString>

namespace export_folder {

inline QByteArray message(int i) {
    return "From: a@b\nMessage-ID: <" + QByteArray::number(i) + "@x>\n\nbody " +
           QByteArray::number(i) + "\n";
}

inline QByteArray hashOf(const QByteArray& data) {
    return QByteArray::fromStdString(Sha256::hex(data.constData(), size_t(data.size())));
}

// Writes `n` messages below `root` (ending with "/") and a manifest listing them, followed by
// `extraRows`. Gives `root`.
inline QString write(const QString& root, int n, const QByteArray& extraRows = {}) {
    QByteArray manifest = "path,bytes,sha256,message_id\n";
    for (int i = 0; i < n; ++i) {
        const QString rel = QStringLiteral("A/Inbox/%1.eml").arg(i);
        testing_support::writeFile(root + rel, message(i));
        manifest += "\"" + rel.toUtf8() + "\"," + QByteArray::number(message(i).size()) + "," +
                    hashOf(message(i)) + ",<" + QByteArray::number(i) + "@x>\n";
    }
    testing_support::writeFile(root + "MANIFEST.csv", manifest + extraRows);
    return root;
}

} // namespace export_folder
