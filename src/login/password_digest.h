// PasswordDigest: the password field of a user record. The password itself is never stored: the field is
// empty for a user without a password, otherwise a salted Argon2id digest in the text form
//     a2id:<opslimit>:<memlimit>:<salt, hex>:<hash, hex>
// which holds neither "$" nor "@" (the table's separators).
#pragma once

#include "runtime/text.h"

#include <optional>

namespace tavrimo::login {

// The field for a new user: "" for an empty password, otherwise a digest with a fresh random salt and
// the interactive cost limits. nullopt when the digest cannot be made (the hashing library cannot start
// or lacks the memory), so that no user is made with a password that could never be checked.
std::optional<rt::Text> makePasswordDigest(rt::TextView password);

// Whether the typed password matches the stored field: both empty, or the field is a digest and the
// digest of its salt and the typed password equals its hash (compared in constant time). A damaged
// field, or one whose cost limits lie outside what the program would make, matches nothing.
bool passwordMatches(rt::TextView storedField, rt::TextView typed);

} // namespace tavrimo::login
