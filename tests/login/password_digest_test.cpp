#include "login/password_digest.h"

#include <gtest/gtest.h>

namespace {

using tavrimo::login::makePasswordDigest;
using tavrimo::login::passwordMatches;

TEST(PasswordDigestTest, AnEmptyPasswordIsAnEmptyField) {
    EXPECT_EQ(makePasswordDigest(u""), rt::Text());
    EXPECT_TRUE(passwordMatches(u"", u""));
    EXPECT_FALSE(passwordMatches(u"", u"x"));
}

TEST(PasswordDigestTest, ADigestMatchesOnlyItsPassword) {
    const auto digest = makePasswordDigest(u"Secret密码");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(digest->find(u'$'), rt::Text::npos);
    EXPECT_EQ(digest->find(u'@'), rt::Text::npos);
    EXPECT_EQ(digest->find(u"Secret"), rt::Text::npos);
    EXPECT_EQ(digest->rfind(u"a2id:", 0), 0u);

    EXPECT_TRUE(passwordMatches(*digest, u"Secret密码"));
    EXPECT_FALSE(passwordMatches(*digest, u"secret密码")); // letter case counts
    EXPECT_FALSE(passwordMatches(*digest, u""));
    EXPECT_FALSE(passwordMatches(*digest, u"Secret密码 "));

    // A fresh salt each time: the same password gives another digest.
    const auto again = makePasswordDigest(u"Secret密码");
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(*again, *digest);
    EXPECT_TRUE(passwordMatches(*again, u"Secret密码"));
}

TEST(PasswordDigestTest, ADamagedFieldMatchesNothing) {
    const rt::Text digest = makePasswordDigest(u"pw").value();
    const std::vector<rt::Text> parts = rt::Split(digest, u":");
    ASSERT_EQ(parts.size(), 5u);
    const rt::Text salt = parts[3], hash = parts[4];
    const rt::Text damaged[] = {
        u"pw",                                                // a password stored in the clear
        u"a2id:2:67108864:" + salt,                           // a field missing
        u"a2id:2:67108864:" + salt + u":" + hash.substr(1),   // a short hash
        u"a2id:2:67108864:" + salt + u":" + hash + u"00",     // a long hash
        u"a2id:2:67108864:" + salt.substr(2) + u"zz:" + hash, // not hexadecimal
        u"scrypt:2:67108864:" + salt + u":" + hash,           // another scheme
        u"a2id:-2:67108864:" + salt + u":" + hash,            // a sign
        u"a2id:2:99999999999999:" + salt + u":" + hash,       // more memory than allowed
        u"a2id:1000000:67108864:" + salt + u":" + hash,       // more passes than allowed
    };
    for (const rt::Text& field : damaged)
        EXPECT_FALSE(passwordMatches(field, u"pw")) << rt::toUtf8(field);
}

} // namespace
