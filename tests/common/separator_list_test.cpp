/*
 * Tests the separator list helpers on "$"-separated items. listItems walks the items with their
 * 1-based positions, listItemCount and listItem count and fetch them, listLookup finds an item by
 * its first field before a delimiter, and listAppend adds one. The cases include hand-damaged
 * texts with separators missing at either end.
 */
#include "common/separator_list.h"

#include <gtest/gtest.h>
#include <vector>

namespace common {
namespace {

// Collects only the item texts, so a walk can be compared with a list of expected strings.
std::vector<rt::Text> walked(rt::TextView text, char16_t sep) {
    std::vector<rt::Text> items;
    for (const ListItem& item : listItems(text, sep))
        items.emplace_back(item.text);
    return items;
}

TEST(SeparatorListWalk, VisitsTheItemsBetweenSeparatorsWithTheirPositions) {
    const rt::Text text = u"$a@1$b@2$";
    std::vector<ListItem> items(listItems(text, u'$').begin(), listItems(text, u'$').end());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, u"a@1");
    // position is the 1-based place of the item's first character, and end() is the place of the
    // "$" after it: "a@1" starts at 2 and ends at 5.
    EXPECT_EQ(items[0].position, 2);
    EXPECT_EQ(items[0].end(), 5);
    EXPECT_EQ(items[1].text, u"b@2");
    EXPECT_EQ(items[1].position, 6);
    EXPECT_EQ(items[1].end(), 9);
}

// Well-formed shapes and the damaged ones a hand-edited file can have: every walk ends, and text before
// the first or after the last separator is an item of its own.
TEST(SeparatorListWalk, ItemsOfWellFormedAndDamagedTexts) {
    struct Case {
        rt::Text text;
        std::vector<rt::Text> items;
    };
    // A lone "$" holds no item, but "$$" holds one empty item. Text outside the outer separators
    // counts as an item.
    const std::vector<Case> cases = {
        {u"", {}},
        {u"$", {}},
        {u"$$", {u""}},
        {u"$$$", {u"", u""}},
        {u"$a$", {u"a"}},
        {u"$a$$", {u"a", u""}},
        {u"$a$b", {u"a", u"b"}}, // no closing separator
        {u"a$b$", {u"a", u"b"}}, // no opening separator
        {u"$a", {u"a"}},
        {u"a", {u"a"}}, // no separator at all
        {u"a$", {u"a"}},
        {u"$a$b\r\n", {u"a", u"b\r\n"}}, // a line break behind the last separator is kept as text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.text));
        EXPECT_EQ(walked(c.text, u'$'), c.items);
        EXPECT_EQ(listItemCount(c.text, u'$'), static_cast<int>(c.items.size()));
        for (size_t k = 0; k < c.items.size(); ++k) {
            const auto item = listItem(c.text, u'$', static_cast<int>(k) + 1);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->text, c.items[k]);
            // Positions are 1-based, so position - 1 indexes the item in the text.
            EXPECT_EQ(c.text.substr(static_cast<size_t>(item->position - 1), item->text.size()), c.items[k]);
        }
        EXPECT_FALSE(listItem(c.text, u'$', static_cast<int>(c.items.size()) + 1));
        EXPECT_FALSE(listItem(c.text, u'$', 0));
    }
}

TEST(SeparatorListLookup, FindsTheWholeFirstFieldOnly) {
    const rt::Text text = u"$a@1$b@2$";
    // The result is the 1-based place of the "$" that opens the matching item, or 0 if none
    // matches: "b@2" opens at 5.
    EXPECT_EQ(listLookup(text, u'$', u"a", u"@"), 1);
    EXPECT_EQ(listLookup(text, u'$', u"b", u"@"), 5);
    EXPECT_EQ(listLookup(text, u'$', u"c", u"@"), 0);
    EXPECT_EQ(listLookup(text, u'$', u"A", u"@"), 0) << "case-sensitive";
    EXPECT_EQ(listLookup(u"$tomas@1$tom@2$", u'$', u"tom", u"@"), 9) << "a longer name is not a match";
    EXPECT_EQ(listLookup(u"$a@x$", u'$', u"a@x", u"@"), 0) << "a key holding the delimiter is no first field";
    EXPECT_EQ(listLookup(u"$a@1$b@2$", u'$', u"1$b", u"@"), 0) << "a key holding the separator spans items";
    EXPECT_EQ(listLookup(u"", u'$', u"a", u"@"), 0);
}

TEST(SeparatorListAppend, AddsTheItemAndItsSeparatorKeepingTheShape) {
    EXPECT_EQ(listAppend(u"$a@1$", u"b@2", u'$'), u"$a@1$b@2$");
    EXPECT_EQ(listAppend(u"$", u"a", u'$'), u"$a$");
    EXPECT_EQ(listAppend(u"", u"a", u'$'), u"$a$");
    EXPECT_EQ(listAppend(u"$a", u"b", u'$'), u"$a$b$") << "the damaged last item stays an item";
    const rt::Text table = listAppend(listAppend(u"", u"tom@1", u'$'), u"ann@2", u'$');
    // The built table is "$tom@1$ann@2$", whose second item opens at 7.
    EXPECT_EQ(listLookup(table, u'$', u"ann", u"@"), 7);
    EXPECT_EQ(listItemCount(table, u'$'), 2);
}

} // namespace
} // namespace common
