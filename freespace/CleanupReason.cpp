/*
 * Gives a Reason a fixed text and reads it back through one table, so both directions agree. Also
 * defines equality for candidates and exclusions, where texts go through sameText instead of
 * QString's own comparison.
 */
#include "foundation/EnumText.h"
#include "freespace/CleanupPlan.h"
#include "freespace/CleanupText.h"

namespace Cleanup {
namespace {

// The template's count goes with the number of rows, so a new reason needs both. A text need not
// mirror its enumerator: unreadableDestination is written "destination-unreachable".
constexpr EnumTexts<Reason, 19> reasonNames{{
    {Reason::notInManifest, "not-in-manifest"},
    {Reason::noMetadata, "no-metadata"},
    {Reason::noOutlookID, "no-outlook-id"},
    {Reason::fileMissing, "file-missing"},
    {Reason::sizeChanged, "size-changed"},
    {Reason::hashChanged, "hash-changed"},
    {Reason::unread, "unread"},
    {Reason::flagged, "flagged"},
    {Reason::tooRecent, "too-recent"},
    {Reason::alreadyDeleted, "already-deleted"},
    {Reason::unreadableDestination, "destination-unreachable"},
    {Reason::identityMismatch, "identity-mismatch"},
    {Reason::unsupportedAccount, "unsupported-account"},
    {Reason::contentMismatch, "content-mismatch"},
    {Reason::contentUnknown, "content-unknown"},
    {Reason::batchHeld, "batch-held"},
    {Reason::invalidCopy, "invalid-copy"},
    {Reason::sameMessage, "same-message"},
    {Reason::notInOutlook, "not-in-outlook"},
}};

} // namespace

QString reasonText(Reason reason) {
    return textOf(reasonNames, reason);
}

std::optional<Reason> reasonFrom(const QString& text) {
    return valueOf(reasonNames, text);
}

// Includes Meta's comparison, so a message whose read state changed is no longer the same
// candidate.
bool Candidate::operator==(const Candidate& o) const {
    return meta == o.meta && bytes == o.bytes && sameText(sha, o.sha);
}

bool Exclusion::operator==(const Exclusion& o) const {
    return sameText(path, o.path) && reason == o.reason;
}

} // namespace Cleanup
