// The user table \user\UserInfo.sim: a "$" list of user records `UserName` "@" `PasswordDigest`, in the
// order the users were created; and the rules a new user's name must meet before it names a folder.
#pragma once

#include "runtime/text.h"

#include <optional>
#include <vector>

namespace tavrimo::login {

// The names of the user list, in table order: of each record the characters before its first "@"; a
// record without "@" gives no row. A damaged table (no "$" at either end) is still read to its end.
std::vector<rt::Text> userNames(rt::TextView table);

// The position (1-based) of the "$" that starts the record of `name`, matched exactly and as a whole
// name (Tom is not Tommy, nor tom); 0 when the table has no such user.
int findUser(rt::TextView table, rt::TextView name);

// The stored password field of the record that starts at `position` (a result of findUser): the text
// between the first "@" and the first "$" after that position (to the end of a table that lacks its
// closing "$").
rt::Text storedDigest(rt::TextView table, int position);

// The row of the record that starts at `position`: the number of "$" from the first character up to and
// including that position, less 1.
int userRow(rt::TextView table, int position);

// The table with the record name "@" digest appended, always in the shape of a list.
rt::Text appendUser(rt::TextView table, rt::TextView name, rt::TextView digest);

// Why a name cannot be a new user's name (a message for the learner), or nullopt when it can: it must not
// be empty, hold "$" or "@" (the table's separators), "\" or "/" (path separators) or a control
// character, nor be "." or "..". Whether the user's folder is free is checked against the disk apart.
std::optional<rt::Text> newUserNameProblem(rt::TextView name);

// The message for a name whose folder \user\<name> exists already (a user removed from the table left
// it behind): the folder is never taken over.
rt::Text userFolderTakenMessage(rt::TextView name);
// The message for a name that cannot name a folder in the program folder.
rt::Text userFolderRefusedMessage();

} // namespace tavrimo::login
