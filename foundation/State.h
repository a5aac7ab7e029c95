#pragma once
#include <QString>
#include <QVariantMap>

// The settings store: text values under text keys in state.plist, shared with the engine.
// Nothing is cached; every read sees the file as it is now.
namespace State {

// The whole dictionary; values that are not texts keep their nearest Qt type.
// Empty when the file is missing, unreadable (a link or a FIFO included), larger than a property
// list is read (refused unread, its refusal logged once), or not a dictionary.
QVariantMap read();

// The text under `key`, or "" when it is missing or not a text.
QString get(const QString& key);

// Stores `value` under `key`, keeping every other key and value type. Writes atomically under
// the state lock. A file that exists but cannot be read, is too large or does not parse is
// renamed aside first, never replaced. False when the value was not stored.
bool set(const QString& key, const QString& value);

// Leaves `key` alone in the store, with its text ("" when it had none), in one atomic rewrite
// under the state lock, by the rules of set(). False when the file was not written.
bool keepOnly(const QString& key);

// Where set() last kept an unparsable file aside (for the log and tests); empty when none.
QString lastKeptAside();

} // namespace State
