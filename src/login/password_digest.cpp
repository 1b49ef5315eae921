/*
 * Makes and checks the salted Argon2id password fields of the user table, through libsodium.
 * makePasswordDigest hashes the password with a fresh random salt and the interactive cost limits,
 * then writes prefix, limits, salt and hash as one colon-separated text. passwordMatches splits
 * such a field and keeps the cost limits within bounds. It decodes salt and hash from hex, hashes
 * the typed password again with that salt and those limits, and compares the two hashes. Both
 * start the library through sodiumReady, and both wipe the UTF-8 copy of the password and the
 * computed hash after use.
 */
#include "login/password_digest.h"

#include "runtime/convert.h"

#include <sodium.h>
#include <string>
#include <vector>

namespace tavrimo::login {

namespace {

constexpr std::u16string_view kPrefix = u"a2id";
// The derived hash length in bytes; its stored hex form is 64 characters.
constexpr size_t kHashBytes = 32;
// A stored field may name other limits than ours (a later version may raise them), but never more than
// the library's "sensitive" ones: a hand-edited field must not make a login take minutes or all memory.
constexpr unsigned long long kMaxOpsLimit = crypto_pwhash_OPSLIMIT_SENSITIVE;
constexpr size_t kMaxMemLimit = crypto_pwhash_MEMLIMIT_SENSITIVE;

// sodium_init runs on the first call only, and its outcome is kept, so a failed start is never
// retried.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

rt::Text hexText(const unsigned char* bytes, size_t count) {
    // One byte more than the hex needs, for the NUL that sodium_bin2hex writes; the resize drops
    // it.
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.resize(count * 2);
    return rt::fromUtf8(hex);
}

// Needs exactly 2 × expected characters. A wrong length, a non-hex character, or a decode that
// stops before the end gives nullopt.
std::optional<std::vector<unsigned char>> hexBytes(rt::TextView text, size_t expected) {
    if (text.size() != expected * 2) return std::nullopt;
    const std::string hex = rt::toUtf8(text);
    std::vector<unsigned char> out(expected);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != expected || end != hex.data() + hex.size())
        return std::nullopt;
    return out;
}

std::optional<unsigned long long> decimal(rt::TextView text) {
    // Up to 19 digits cannot overflow: 9999999999999999999 is below the 64-bit unsigned maximum.
    if (text.empty() || text.size() > 19) return std::nullopt;
    unsigned long long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long long>(c - u'0');
    }
    return value;
}

bool derive(std::vector<unsigned char>& out, rt::TextView password, const unsigned char* salt,
            unsigned long long opsLimit, size_t memLimit) {
    // The password is hashed as UTF-8; the copy is wiped after use.
    std::string utf8 = rt::toUtf8(password);
    const int rc = crypto_pwhash(out.data(), out.size(), utf8.data(), utf8.size(), salt, opsLimit, memLimit,
                                 crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(utf8.data(), utf8.size());
    return rc == 0;
}

} // namespace

std::optional<rt::Text> makePasswordDigest(rt::TextView password) {
    // An empty password gives an empty field, and passwordMatches accepts such a field only for
    // empty input.
    if (password.empty()) return rt::Text();
    if (!sodiumReady()) return std::nullopt;
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    const unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    std::vector<unsigned char> hash(kHashBytes);
    if (!derive(hash, password, salt, opsLimit, memLimit)) return std::nullopt;
    rt::Text field(kPrefix);
    field += u':';
    field += rt::CStr(static_cast<int64_t>(opsLimit));
    field += u':';
    field += rt::CStr(static_cast<int64_t>(memLimit));
    field += u':';
    field += hexText(salt, sizeof salt);
    field += u':';
    field += hexText(hash.data(), hash.size());
    sodium_memzero(hash.data(), hash.size());
    return field;
}

bool passwordMatches(rt::TextView storedField, rt::TextView typed) {
    if (storedField.empty()) return typed.empty();
    const std::vector<rt::Text> parts = rt::Split(storedField, u":");
    // Exactly five parts are needed, so an extra ":" in any part makes the field match nothing.
    if (parts.size() != 5 || parts[0] != kPrefix) return false;
    const auto opsLimit = decimal(parts[1]);
    const auto memLimit = decimal(parts[2]);
    if (!opsLimit || !memLimit || *opsLimit < crypto_pwhash_OPSLIMIT_MIN || *opsLimit > kMaxOpsLimit ||
        *memLimit < crypto_pwhash_MEMLIMIT_MIN || *memLimit > kMaxMemLimit)
        return false;
    const auto salt = hexBytes(parts[3], crypto_pwhash_SALTBYTES);
    const auto expected = hexBytes(parts[4], kHashBytes);
    // The library's start is checked only after the field has parsed, so a malformed field fails
    // before any hashing.
    if (!salt || !expected || !sodiumReady()) return false;
    std::vector<unsigned char> hash(kHashBytes);
    if (!derive(hash, typed, salt->data(), *opsLimit, static_cast<size_t>(*memLimit))) return false;
    const bool same = sodium_memcmp(hash.data(), expected->data(), kHashBytes) == 0;
    sodium_memzero(hash.data(), hash.size());
    return same;
}

} // namespace tavrimo::login
