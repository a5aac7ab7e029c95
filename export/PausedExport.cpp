/*
 * Turns the record of an export into compact JSON and back, and keeps it as one text under a
 * single State key. save() goes through toJson(); load() goes through fromJson() and then compares
 * the result with the staging folder on disk before handing it out. Decoding is all or nothing: a
 * required member that is absent or of the wrong type, or an optional one of the wrong type, gives
 * no record at all.
 */
#include "export/PausedExport.h"

#include "export/Exporter.h"
#include "export/JsonText.h"
#include "foundation/State.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString kKey = QStringLiteral("pausedExport");

// A JSON number that is a whole number fitting an int.
std::optional<int> wholeNumber(const QJsonValue& value) {
    // An absent member arrives as Undefined and fails here too, which makes the numbers read
    // without a presence check mandatory.
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // The trip through qint64 drops a fraction, so 2020.5 becomes 2020, differs and is refused,
    // while 2020.0 passes.
    if (d != double(qint64(d)) || d < INT_MIN || d > INT_MAX) return std::nullopt;
    return int(d);
}

} // namespace

QByteArray PausedExport::toJson() const {
    QJsonObject o;
    o.insert("name", name);
    o.insert("stagingRoot", stagingRoot);
    o.insert("byCat", byCat);
    o.insert("year", year);
    o.insert("destId", destId);
    o.insert("destPath", destPath);
    o.insert("zip", zip);
    o.insert("exportedFids", QJsonArray::fromStringList(exportedFids));
    o.insert("n", n);
    o.insert("errs", errs);
    o.insert("partialDl", partialDl);
    o.insert("scopeTotal", scopeTotal);
    o.insert("outlookLaunch", outlookLaunch);
    // Members that are not set are left out instead of written as a default, so that fromJson()
    // can tell none from a value: `blocked` set to false is written, an unset one is not.
    if (blocked) o.insert("blocked", *blocked);
    if (phase) o.insert("phase", *phase);
    if (finalAbort) o.insert("finalAbort", *finalAbort);
    if (reason) o.insert("reason", *reason);
    if (quit) o.insert("quit", true);
    if (yearTo) o.insert("yearTo", *yearTo);
    if (!accounts.isEmpty()) o.insert("accounts", QJsonArray::fromStringList(accounts));
    if (finish) o.insert("finish", finish->toJson());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<PausedExport> PausedExport::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    PausedExport p;
    // The types are checked before any conversion, since toString() and toBool() quietly give an
    // empty string or false for a value of another type.
    for (const char* key : {"name", "stagingRoot", "destId", "destPath"})
        if (!o.value(key).isString()) return std::nullopt;
    for (const char* key : {"byCat", "zip"})
        if (!o.value(key).isBool()) return std::nullopt;
    if (!o.value("exportedFids").isArray() || !o.value("outlookLaunch").isDouble())
        return std::nullopt;
    p.name = o.value("name").toString();
    p.stagingRoot = o.value("stagingRoot").toString();
    p.destId = o.value("destId").toString();
    p.destPath = o.value("destPath").toString();
    p.byCat = o.value("byCat").toBool();
    p.zip = o.value("zip").toBool();
    p.outlookLaunch = o.value("outlookLaunch").toDouble();
    const auto fids = stringList(o.value("exportedFids"));
    if (!fids) return std::nullopt;
    p.exportedFids = *fids;
    // Each JSON name is paired with the field it fills. A failure halfway leaves only the local
    // `p` partly filled, and that is dropped.
    const std::pair<const char*, int*> numbers[] = {{"year", &p.year},
                                                    {"n", &p.n},
                                                    {"errs", &p.errs},
                                                    {"partialDl", &p.partialDl},
                                                    {"scopeTotal", &p.scopeTotal}};
    for (const auto& [key, field] : numbers) {
        const auto value = wholeNumber(o.value(key));
        if (!value) return std::nullopt;
        *field = *value;
    }
    // Optional members: absent (or null) is none; present with the wrong type does not decode.
    const auto present = [&](const char* key) { return o.contains(key) && !o.value(key).isNull(); };
    if (present("blocked")) {
        if (!o.value("blocked").isBool()) return std::nullopt;
        p.blocked = o.value("blocked").toBool();
    }
    if (present("quit")) {
        if (!o.value("quit").isBool()) return std::nullopt;
        p.quit = o.value("quit").toBool();
    }
    for (const auto& [key, field] :
         {std::pair{"phase", &p.phase}, std::pair{"reason", &p.reason}}) {
        if (!present(key)) continue;
        if (!o.value(key).isString()) return std::nullopt;
        *field = o.value(key).toString();
    }
    for (const auto& [key, field] :
         {std::pair{"finalAbort", &p.finalAbort}, std::pair{"yearTo", &p.yearTo}}) {
        if (!present(key)) continue;
        const auto value = wholeNumber(o.value(key));
        if (!value) return std::nullopt;
        *field = *value;
    }
    // An empty array and an absent member both end as an empty list, so toJson() can omit the
    // member without losing anything.
    if (present("accounts")) {
        const auto accounts = stringList(o.value("accounts"));
        if (!accounts) return std::nullopt;
        p.accounts = *accounts;
    }
    if (present("finish")) {
        p.finish = FinishState::fromJson(o.value("finish"));
        // A damaged `finish` rejects the whole record; carrying on with it unset would make
        // pastRename() answer false for an export that may already be renamed.
        if (!p.finish) return std::nullopt;
    }
    return p;
}

// The step `chosen` still counts as before the rename; any other step counts as past it.
bool PausedExport::pastRename() const {
    return finish && finish->step != FinishState::Step::chosen;
}

std::optional<PausedExport> PausedExport::load() {
    const QString stored = State::get(kKey);
    if (stored.isEmpty()) return std::nullopt;
    auto record = fromJson(stored.toUtf8());
    if (!record) return std::nullopt;
    // A damaged record must never point a later removal at the user's own files.
    QString root = record->stagingRoot;
    // On POSIX a trailing "/" makes a path resolve through a link to its target, so it is removed
    // before the link check below.
    if (root.endsWith(u'/')) root.chop(1);
    if (!Exporter::isStagingCopy(root)) return std::nullopt;
    // A linked staging folder would lead every write and removal of a resume elsewhere.
    const QFileInfo info(root);
    // Asked separately because exists() follows links and would accept one that leads to an
    // existing folder.
    if (info.isSymLink()) return std::nullopt;
    // Past the rename the export is at its destination, which is not asked here (it may be a
    // slow volume): continuing tells.
    if (!info.exists() && !record->pastRename()) return std::nullopt;
    // Only the local `root` lost its "/"; the record keeps stagingRoot as it was stored.
    return record;
}

bool PausedExport::save() const {
    if (!std::isfinite(outlookLaunch)) return false; // JSON has no number for it
    const QByteArray json = toJson();
    const QString text = QString::fromUtf8(json);
    // State takes text while the JSON is bytes, so both must convert into each other unchanged. A
    // mismatch returns before State::set(), which leaves the earlier record in place.
    if (text.toUtf8() != json) return false;
    return State::set(kKey, text);
}

QString PausedExport::rangeText() const {
    // With year 2019 and yearTo 2021 this gives "2019:2021"; a single year 2020 falls through to
    // the end and gives "2020:2020".
    if (yearTo) return QString::number(year) + u':' + QString::number(*yearTo);
    if (year == 0) return QStringLiteral("0:0");
    return QString::number(year) + u':' + QString::number(year);
}
