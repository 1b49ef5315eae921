/*
 * Tests the text table of users, where each record is "$name@field". findUser returns the offset
 * of a name's first character, with the whole name and its letter case matching, and returns 0
 * when the name is absent. storedDigest reads the field after "@" up to the next "$" or the end of
 * the table, and userRow turns an offset into a row number. appendUser adds a record, and
 * newUserNameProblem refuses names that cannot be a new user's name.
 */
#include "login/user_table.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::login;

TEST(UserTableTest, NamesAreTheFirstFieldsInTableOrder) {
    EXPECT_EQ(userNames(u"$默认用户@$Tom@a2id:x$"), (std::vector<rt::Text>{u"默认用户", u"Tom"}));
    // A record without "@" gives no row; a damaged table is still read to its end.
    EXPECT_EQ(userNames(u"$Ann$Bob@$Cy@"), (std::vector<rt::Text>{u"Bob", u"Cy"}));
    // An empty table and a lone "$" both give no names.
    EXPECT_TRUE(userNames(u"").empty());
    EXPECT_TRUE(userNames(u"$").empty());
}

TEST(UserTableTest, AUserIsFoundByTheWholeNameWithItsLetterCase) {
    const rt::Text table = u"$Tommy@$Tom@h1$tim@$";
    EXPECT_EQ(findUser(table, u"Tommy"), 1);
    // In "$Tommy@$Tom@h1$tim@$", Tom starts at offset 8, after "$Tommy@$". "To" and "tom" give 0.
    EXPECT_EQ(findUser(table, u"Tom"), 8);
    EXPECT_EQ(findUser(table, u"tom"), 0);
    EXPECT_EQ(findUser(table, u"To"), 0);
    EXPECT_EQ(findUser(table, u"Tim"), 0);
    EXPECT_EQ(storedDigest(table, 8), u"h1");
    // Tommy's "@" is followed at once by "$", so his field is empty.
    EXPECT_EQ(storedDigest(table, 1), u"");
    EXPECT_EQ(userRow(table, 1), 0);
    EXPECT_EQ(userRow(table, 8), 1);
    // "tim" is found at offset 15, in the third record, which is row 2.
    EXPECT_EQ(userRow(table, findUser(table, u"tim")), 2);
}

TEST(UserTableTest, TheLastRecordOfADamagedTableKeepsItsField) {
    const rt::Text table = u"$a@$b@digest";
    EXPECT_EQ(storedDigest(table, findUser(table, u"b")), u"digest");
}

TEST(UserTableTest, AppendingKeepsTheShapeOfAList) {
    // An empty table gains both the leading "$" and a closing "$".
    EXPECT_EQ(appendUser(u"", u"Tom", u""), u"$Tom@$");
    EXPECT_EQ(appendUser(u"$默认用户@$", u"Tom", u"d"), u"$默认用户@$Tom@d$");
    // A table without a closing "$" gets one before the new record.
    EXPECT_EQ(appendUser(u"$a@", u"Tom", u""), u"$a@$Tom@$");
}

TEST(UserTableTest, NamesThatCannotBeANewUsersName) {
    const struct {
        const char16_t* name;
        bool refused;
    } cases[] = {
        {u"", true},     {u".", true},     {u"..", true},   {u"a$b", true},  {u"a@b", true},
        {u"a\\b", true}, {u"a/b", true},   {u"a\tb", true}, {u"a\nb", true}, {u"\x7f", true},
        {u"Tom", false}, {u"张三", false}, {u"...", false}, {u"a b", false}, {u".hidden", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newUserNameProblem(c.name).has_value(), c.refused) << rt::toUtf8(c.name);
}

} // namespace
