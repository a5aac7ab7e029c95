/*
 * Words the state line, tone and hint of one export folder. exportLines() chooses by state and
 * takes all wording from the model's text table; for an unreachable folder it also needs the
 * place, given by the caller or found by exportPlace(). The message count leads the line only in
 * the states none, ok, unknown and unavailable.
 */
#include "model/ExportLines.h"

#include "export/Destinations.h"
#include "model/Model.h"

namespace {

const QString warnSign = QStringLiteral("⚠ ");
const QString checkMark = QStringLiteral("✓ ");
const QString separator = QStringLiteral(" · ");

// The state text and hint of a folder that cannot be reached, by the kind of place it is on.
std::pair<QString, QString> unavailableTexts(const Model& m, const ExportPlace& where) {
    // Only the network and external hints name the place; the cloud texts do without it.
    const TextArgs place{{QStringLiteral("n"), where.name}};
    switch (where.kind) {
    case DestKind::icloud:
        return {m.t(QStringLiteral("ex.unavail.icloud")),
                m.t(QStringLiteral("ex.unavail.icloud.hint"))};
    case DestKind::cloud:
        return {m.t(QStringLiteral("ex.unavail.cloud")),
                m.t(QStringLiteral("ex.unavail.cloud.hint"))};
    case DestKind::network:
        return {m.t(QStringLiteral("ex.unavail.network")),
                m.t(QStringLiteral("ex.unavail.network.hint"), place)};
    case DestKind::external:
        return {m.t(QStringLiteral("ex.unavail.external")),
                m.t(QStringLiteral("ex.unavail.external.hint"), place)};
    case DestKind::documents:
    case DestKind::custom:
        break;
    }
    return {m.t(QStringLiteral("ex.unavail")), m.t(QStringLiteral("ex.unavailHint"))};
}

} // namespace

ExportPlace exportPlace(const QString& root) {
    return {Destinations::kind(root, false), Destinations::placeName(root)};
}

ExportLines exportLines(const Model& m, const ExportState& state, const ExportInfo& e,
                        const QString& checkedAt, const std::optional<ExportPlace>& place) {
    using Kind = ExportState::Kind;
    const QString count = m.countText(e.count) + separator;
    switch (state.kind) {
    case Kind::partial: {
        // Without a manifest the line gives no numbers, so this case comes before the counts are
        // worked out.
        if (state.noManifest)
            return {warnSign + m.t(QStringLiteral("ex.noManifest")), LineTone::warn, {}};
        const QString expected = QString::number(state.expected);
        // With 10 expected and 7 found, 3 are missing. With 12 found the difference would be -2,
        // and the line says 0.
        const QString missing = QString::number(std::max(0, state.expected - state.found));
        return {warnSign + m.t(QStringLiteral("ex.partial"),
                               {{QStringLiteral("n"), missing}, {QStringLiteral("m"), expected}}),
                LineTone::warn,
                m.t(QStringLiteral("ex.partialHint"),
                    {{QStringLiteral("f"), QString::number(state.found)},
                     {QStringLiteral("m"), expected}})};
    }
    // Both states share their wording: the text and tone follow e.ok, the export's own result, and
    // not which of the two states it is. The hint appears only when there is a check stamp to
    // show.
    case Kind::none:
    case Kind::ok: {
        const QString hint =
            checkedAt.isEmpty()
                ? QString()
                : m.t(QStringLiteral("ex.present"), {{QStringLiteral("d"), m.whenText(checkedAt)}});
        if (e.ok) return {count + checkMark + m.t(QStringLiteral("exp.ok")), LineTone::ok, hint};
        return {count + m.t(QStringLiteral("exp.partial")), LineTone::warn, hint};
    }
    case Kind::unknown:
        return {count + m.t(QStringLiteral("ex.unknown")), LineTone::secondary, {}};
    case Kind::checking:
        return {m.t(QStringLiteral("ex.checking")), LineTone::secondary, {}};
    case Kind::unavailable: {
        // exportPlace() runs only when no place was passed. A caller on the main thread must
        // therefore pass one for an unavailable folder, or the lookup may block it.
        const auto [text, hint] = unavailableTexts(m, place ? *place : exportPlace(e.root));
        return {count + text, LineTone::secondary, hint};
    }
    case Kind::missing:
        return {warnSign + m.t(QStringLiteral("ex.missing")), LineTone::warn,
                m.t(QStringLiteral("ex.missingHint"))};
    case Kind::ignored:
        return {m.t(QStringLiteral("ex.ignored")), LineTone::secondary, {}};
    }
    return {};
}
