#pragma once

// The check state of an export.
struct ExportState {
    enum class Kind { partial, none, unknown, checking, ok, unavailable, missing, ignored };

    Kind kind = Kind::none;
    // Only for partial: message files found, files expected, no manifest was found.
    int found = 0;
    int expected = 0;
    bool noManifest = false;

    static ExportState partial(int found, int expected, bool noManifest) {
        return {Kind::partial, found, expected, noManifest};
    }
    static ExportState of(Kind kind) { return {kind}; }

    bool operator==(const ExportState&) const = default;

    // The folder may be moved or deleted.
    bool canAdminister() const {
        return kind == Kind::partial || kind == Kind::none || kind == Kind::unknown ||
               kind == Kind::ok;
    }
    // The folder was found at the last check.
    bool isPresent() const { return kind == Kind::partial || kind == Kind::ok; }
    // The folder was not found at the last check.
    bool isGone() const { return kind == Kind::missing || kind == Kind::unavailable; }
    // Nothing worth a second line or a Verify in the standard working mode.
    bool quietInStandard() const {
        return kind == Kind::none || kind == Kind::unknown || kind == Kind::ok;
    }
};
