/*
 * Builds a new user's folder tree inside the program folder, reports whether a user folder can be
 * made, and copies back lesson files that have gone missing. TreeMaker wraps each folder creation
 * and file copy and turns every outcome into a count or a failure message in one UserTreeReport,
 * so createUserTree keeps going after any error and collects the result with take() at the end.
 * All three public functions resolve paths through the same ProgramFolder with Write access, and
 * use presentOnDisk to detect entries that already exist.
 */
#include "login/user_tree.h"

#include "common/course.h"
#include "common/lesson_text.h"
#include "runtime/convert.h"

#include <filesystem>

namespace tavrimo::login {

namespace fs = std::filesystem;

namespace {

// The highest lesson number tried for each book, indexed by book 1 to 4. Element 0 is unused so
// that the book number indexes the array directly. Numbers in range that are not lessons are
// filtered out by isLessonOfBook.
constexpr int kLastLesson[] = {0, 143, 96, 60, 48};

// symlink_status does not follow links, so a dangling link counts as present and is never
// overwritten. The error_code overload never throws, and a status that cannot be read reports
// absent.
bool presentOnDisk(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

class TreeMaker {
public:
    TreeMaker(const sys::ProgramFolder& folder, rt::TextView name) : folder_(folder), name_(name) {}

    void makeFolder(rt::TextView rest) {
        auto path = rest.empty() ? folder_.userFolder(name_, sys::Access::Write)
                                 : folder_.userPath(name_, rest, sys::Access::Write);
        if (!path) {
            report_.failures.push_back(path.error());
            return;
        }
        if (auto made = sys::makeFolders(*path); !made) {
            report_.failures.push_back(made.error());
            return;
        }
        ++report_.foldersMade;
    }

    // A template the course lacks is only counted, not reported as a failure. The target path is
    // resolved only after the source is found, so a missing template never records a path error.
    void copy(rt::TextView from, rt::TextView rest) {
        auto source = folder_.resolve(from);
        if (!source || !fs::is_regular_file(*source)) {
            ++report_.templatesMissing;
            return;
        }
        auto target = folder_.userPath(name_, rest, sys::Access::Write);
        if (!target) {
            report_.failures.push_back(target.error());
            return;
        }
        if (presentOnDisk(*target)) {
            report_.failures.push_back("kept the existing file " + target->string());
            return;
        }
        if (auto copied = sys::copyFile(*source, *target); !copied) {
            report_.failures.push_back(copied.error());
            return;
        }
        ++report_.filesCopied;
    }

    // Moves the report out, so the maker holds an empty report afterwards.
    UserTreeReport take() { return std::move(report_); }

private:
    // Held by reference and as a view, so the folder and the caller's name text must outlive the
    // maker.
    const sys::ProgramFolder& folder_;
    rt::TextView name_;
    UserTreeReport report_;
};

} // namespace

// Refused when the name gives no writable path; Taken when anything, even a dangling link, already
// sits there.
UserFolderState userFolderState(const sys::ProgramFolder& folder, rt::TextView name) {
    auto path = folder.userFolder(name, sys::Access::Write);
    if (!path) return UserFolderState::Refused;
    return presentOnDisk(*path) ? UserFolderState::Taken : UserFolderState::Free;
}

UserTreeReport createUserTree(const sys::ProgramFolder& folder, rt::TextView name) {
    TreeMaker maker(folder, name);
    maker.makeFolder(u"");
    maker.makeFolder(u"book");
    for (int book = 1; book <= 4; ++book) {
        // For example, book 2 gives "book\2", and its lesson 5 then gives "book\2\5.knt".
        const rt::Text bookFolder = u"book\\" + rt::CStr(book);
        maker.makeFolder(bookFolder);
        // Numbers that isLessonOfBook rejects are neither copied nor counted as missing templates.
        for (int lesson = 1; lesson <= kLastLesson[book]; ++lesson) {
            if (!common::isLessonOfBook(book, lesson)) continue;
            maker.copy(common::pristineLessonPath(book, lesson),
                       bookFolder + u"\\" + rt::CStr(lesson) + u".knt");
        }
    }
    maker.copy(u"\\set.ini", u"set.ini");
    maker.copy(u"\\review.sim", u"review.sim");
    return maker.take();
}

sys::Result restoreMissingLesson(const sys::ProgramFolder& folder, rt::TextView name, int book, int lesson) {
    // The existing file is checked before the course copy, so a lesson already on disk succeeds
    // even when the course has no pristine copy.
    if (!common::isLessonOfBook(book, lesson)) return sys::Result::success();
    const rt::Text rest = u"book\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".knt";
    auto target = folder.userPath(name, rest, sys::Access::Write);
    if (!target) return sys::Result::failure(target.error());
    if (presentOnDisk(*target)) return sys::Result::success();
    auto source = folder.resolve(common::pristineLessonPath(book, lesson));
    if (!source || !fs::is_regular_file(*source))
        return sys::Result::failure("the course has no copy of book " + std::to_string(book) + ", lesson " +
                                    std::to_string(lesson));
    // The book folder is made before the copy, since it may be missing too.
    if (auto made = sys::makeFolders(target->parent_path()); !made) return made;
    return sys::copyFile(*source, *target);
}

} // namespace tavrimo::login
