/*
 * Reads and extends the "$"-separated user table and checks new user names. Positions are 1-based
 * and point at a record's leading "$". A caller gets a position from findUser, then passes it to
 * storedDigest for the password field or to userRow for the list row.
 */
#include "login/user_table.h"

#include "common/separator_list.h"

namespace tavrimo::login {

namespace {
constexpr char16_t kUserSeparator = u'$';
constexpr char16_t kFieldDelimiter = u'@';
} // namespace

std::vector<rt::Text> userNames(rt::TextView table) {
    std::vector<rt::Text> names;
    for (const common::ListItem& item : common::listItems(table, kUserSeparator)) {
        // Only the first "@" splits the record, so a name never holds "@".
        const size_t at = item.text.find(kFieldDelimiter);
        if (at != rt::TextView::npos) names.emplace_back(item.text.substr(0, at));
    }
    return names;
}

int findUser(rt::TextView table, rt::TextView name) {
    return common::listLookup(table, kUserSeparator, name, u"@");
}

rt::Text storedDigest(rt::TextView table, int position) {
    if (position < 1) return {};
    // For the table "$Tom@abc$" and position 1: "@" is at 5 and the next "$" at 9, which gives
    // Mid(table, 6, 3) = "abc".
    const int at = rt::InStr(position + 1, table, u"@");
    if (at == 0) return {};
    int end = rt::InStr(position + 1, table, u"$");
    if (end == 0) end = rt::Len(table) + 1;
    // A "$" that comes before any "@" means the record has no password field, so the result is
    // empty.
    if (end <= at) return {};
    return rt::Mid(table, at + 1, end - at - 1);
}

int userRow(rt::TextView table, int position) {
    int count = 0;
    // Counts "$" in the first `position` characters. For "$Tom@x$Ann@y$" and position 7, that is 2
    // "$", so the row is 1.
    const int last = std::min(position, rt::Len(table));
    for (int i = 0; i < last; ++i)
        if (table[static_cast<size_t>(i)] == kUserSeparator) ++count;
    return count - 1;
}

rt::Text appendUser(rt::TextView table, rt::TextView name, rt::TextView digest) {
    rt::Text record(name);
    record += kFieldDelimiter;
    record += digest;
    return common::listAppend(table, record, kUserSeparator);
}

std::optional<rt::Text> newUserNameProblem(rt::TextView name) {
    if (name.empty()) return rt::Text(u"请输入用户名。");
    if (name == u"." || name == u"..") return rt::Text(u"用户名不能是“.”或“..”。");
    for (char16_t c : name) {
        if (c == u'$' || c == u'@') return rt::Text(u"用户名不能包含“$”或“@”。");
        if (c == u'\\' || c == u'/') return rt::Text(u"用户名不能包含“\\”或“/”。");
        if (c < 0x20 || c == 0x7F) return rt::Text(u"用户名不能包含控制字符。");
    }
    return std::nullopt;
}

rt::Text userFolderTakenMessage(rt::TextView name) {
    return u"用户文件夹“" + rt::Text(name) + u"”已经存在，不能用这个名字创建新用户，请换一个用户名。";
}

rt::Text userFolderRefusedMessage() {
    return u"这个用户名不能用作文件夹名称，请换一个用户名。";
}

} // namespace tavrimo::login
