// The per-user tree made for a new user inside the program folder:
//   \user\<name>                set.ini, review.sim      (from the program folder's \set.ini, \review.sim)
//   \user\<name>\book
//   \user\<name>\book\1 … \4    <i>.knt for each lesson of the book that has a pristine copy
//   \book\<b>\<i>.knt
// Everything it creates or writes lies inside \user\<name>; the name is matched exactly.
#pragma once

#include "runtime/text.h"
#include "system/system.h"

#include <string>
#include <vector>

namespace tavrimo::login {

// Whether \user\<name> can be made for a new user: the name must give a folder inside the program folder
// (Write access) that does not exist yet. A folder left behind by a removed user is never taken over.
enum class UserFolderState { Free, Taken, Refused };
UserFolderState userFolderState(const sys::ProgramFolder& folder, rt::TextView name);

struct UserTreeReport {
    int foldersMade = 0;
    int filesCopied = 0;
    int templatesMissing = 0;          // lessons the course does not ship: skipped
    std::vector<std::string> failures; // folders or copies the disk refused (UTF-8, for the log)
};

// Creates each folder and copies each file of the tree, in this order: \user\<name>, its book folder,
// book 1 and its lessons in rising order, books 2, 3 and 4 likewise, then set.ini, then review.sim. A
// missing template is skipped; a folder or copy that fails is recorded and the rest is still tried. An
// existing file is never overwritten (the caller has checked that the folder is free).
UserTreeReport createUserTree(const sys::ProgramFolder& folder, rt::TextView name);

// A lesson file of the user's tree that is missing (a power loss while the user was made, a file removed
// by hand) is copied again from the course's pristine \book\<b>\<i>.knt, atomically, its book folder
// made as needed. Nothing is done when the file is there (whatever it holds) or the lesson is none of
// the course; a failure says why (no pristine copy, a refused path, a copy the disk refused).
sys::Result restoreMissingLesson(const sys::ProgramFolder& folder, rt::TextView name, int book, int lesson);

} // namespace tavrimo::login
