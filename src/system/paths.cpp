// Design paths onto the program folder: case-insensitive matching, exact user names, refusals.
#include "system/internal.h"
#include "system/system.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace sys {
namespace fs = std::filesystem;

namespace {

// exact is true for a part made with PathPart::exact; such a component is never matched
// case-insensitively.
struct Component {
    rt::Text text;
    bool exact = false;
};

// The C0 control codes and DEL.
bool isControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

// The longest name a folder or file can have on the file systems we run on, in bytes of UTF-8.
constexpr size_t kLongestName = 255;

// Why a component cannot be part of a path inside the program folder; empty when it can.
std::string componentProblem(rt::TextView c) {
    // "." and ".." are refused rather than skipped. The length is measured in UTF-8 because names
    // reach the disk through toUtf8.
    if (c == u"." || c == u"..") return "a \".\" or \"..\" component";
    if (rt::toUtf8(c).size() > kLongestName) return "a name longer than 255 bytes";
    for (char16_t ch : c) {
        if (ch == u'/') return "a \"/\" inside a component";
        if (ch == u':') return "a \":\" (drive letter or stream name)";
        if (isControl(ch)) return "a control character";
    }
    return {};
}

Expected<std::vector<Component>> splitParts(std::span<const PathPart> parts) {
    std::vector<Component> out;
    bool first = true;
    for (const PathPart& part : parts) {
        // Only the first part is checked for a leading "\\\\". In a later part, the same text
        // splits into empty components, which are skipped.
        if (first && part.text.size() >= 2 && part.text[0] == u'\\' && part.text[1] == u'\\')
            return Expected<std::vector<Component>>::failure("a network path");
        first = false;
        // An exact part is kept whole. A "\" in it is refused instead of being split.
        if (part.isExact) {
            if (part.text.empty()) return Expected<std::vector<Component>>::failure("an empty name");
            if (part.text.find(u'\\') != rt::Text::npos)
                return Expected<std::vector<Component>>::failure("a \"\\\" inside a name");
            if (auto problem = componentProblem(part.text); !problem.empty())
                return Expected<std::vector<Component>>::failure(problem);
            out.push_back({part.text, true});
            continue;
        }
        size_t start = 0;
        // The `<=` lets the piece after the last separator be visited. Example: "\a\\b\" yields
        // the pieces "", "a", "", "b", "", of which only a and b are kept.
        while (start <= part.text.size()) {
            size_t end = part.text.find(u'\\', start);
            if (end == rt::Text::npos) end = part.text.size();
            rt::TextView c(part.text.data() + start, end - start);
            if (!c.empty()) {
                if (auto problem = componentProblem(c); !problem.empty())
                    return Expected<std::vector<Component>>::failure(problem);
                out.push_back({rt::Text(c), false});
            }
            start = end + 1;
        }
    }
    return out;
}

// symlink_status does not follow the link, so a dangling link still counts as existing. On an
// error, the status is not-found, which gives false.
bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

// The on-disk spelling of component c inside dir; nullopt when nothing there matches.
std::optional<std::string> matchInFolder(const fs::path& dir, const Component& c, bool wantFolder) {
    std::string spelled = rt::toUtf8(c.text);
    // The given spelling wins when it exists. For an exact component it is the only check made.
    if (existsNoFollow(dir / spelled)) return spelled;
    if (c.exact) return std::nullopt;

    std::vector<std::string> candidates;
    std::error_code ec;
    // An error while listing the folder ends the scan with the names collected so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (rt::StrComp(rt::fromUtf8(name), c.text, rt::Compare::Text) == 0)
            candidates.push_back(std::move(name));
    }
    if (candidates.empty()) return std::nullopt;
    // Example: "book" is missing, but the file "BOOK" and the folder "Book" exist. Sorted, they
    // are BOOK then Book. With wantFolder the result is Book; otherwise it is BOOK.
    std::sort(candidates.begin(), candidates.end());
    if (wantFolder) {
        auto folder = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const std::string& name) { return isFolder(dir / name); });
        if (folder != candidates.end()) return *folder;
    }
    return candidates.front();
}

// Follows every link met on the way from root through names and refuses one that leads outside.
Result linksStayInside(const fs::path& root, const std::vector<std::string>& names) {
    std::error_code ec;
    // The root is made canonical so it compares in the same form as the canonical link targets,
    // for example when the root itself is reached through a link.
    fs::path base = fs::weakly_canonical(root, ec);
    if (ec) base = root;
    fs::path current = base;
    for (const std::string& name : names) {
        fs::path next = current / name;
        // Follows a chain of links at one component, checking each hop's target against base, up
        // to 40 hops.
        for (int hops = 0;; ++hops) {
            auto st = fs::symlink_status(next, ec);
            // A component that does not exist ends the chain. Later names under it then fail
            // symlink_status the same way.
            if (ec || !fs::exists(st) || !fs::is_symlink(st)) break;
            if (hops >= 40) return Result::failure("too many levels of symbolic links at " + next.string());
            fs::path target = fs::read_symlink(next, ec);
            if (ec) return Result::failure("cannot read the link " + next.string() + ": " + ec.message());
            // A relative link target is read from the folder that holds the link.
            if (target.is_relative()) target = next.parent_path() / target;
            fs::path resolved = fs::weakly_canonical(target, ec);
            // When canonicalizing fails, the lexical normal form is compared instead.
            if (ec) resolved = target.lexically_normal();
            if (!detail::isInside(base, resolved))
                return Result::failure("the link " + next.string() + " leads outside the program folder");
            next = resolved;
        }
        // Later components are checked from wherever the links led.
        current = next;
    }
    return Result::success();
}

} // namespace

bool detail::isInside(const fs::path& base, const fs::path& p) {
    // Compares without touching the disk, after folding "." and ".." in both paths. Example: base
    // "/a/b/" holds "/a/b/c" but not "/a/bc", because the element "bc" differs from "b".
    fs::path b = base.lexically_normal();
    fs::path q = p.lexically_normal();
    auto bi = b.begin(), be = b.end();
    // A trailing separator shows up as an empty last element; it does not count.
    if (bi != be && std::prev(be)->empty()) --be;
    auto qi = q.begin();
    for (; bi != be; ++bi, ++qi) {
        if (qi == q.end() || *qi != *bi) return false;
    }
    return true;
}

ProgramFolder::ProgramFolder(fs::path root) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    // When absolute fails, the root keeps its given form.
    if (ec) absolute = root;
    root_ = absolute.lexically_normal();
    // A trailing separator is dropped: "/x/y/" becomes "/x/y". "/" has no relative path and stays
    // as it is.
    if (root_.has_relative_path() && !root_.has_filename()) root_ = root_.parent_path();
}

ProgramFolder ProgramFolder::ofExecutable() {
    std::error_code ec;
    // On Linux, /proc/self/exe is a link to the running executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        fs::path here = fs::current_path(ec);
        // Falls back to the current folder, or to "." when even that cannot be read.
        return ProgramFolder(ec ? fs::path(".") : here);
    }
    return ProgramFolder(exe.parent_path());
}

Expected<fs::path> ProgramFolder::resolve(rt::TextView designPath, Access access) const {
    PathPart part(designPath);
    return resolve(std::span<const PathPart>(&part, 1), access);
}

Expected<fs::path> ProgramFolder::resolve(std::initializer_list<PathPart> parts, Access access) const {
    return resolve(std::span<const PathPart>(parts.begin(), parts.size()), access);
}

Expected<fs::path> ProgramFolder::resolve(std::span<const PathPart> parts, Access access) const {
    auto components = splitParts(parts);
    if (!components) {
        // The message shows all the parts' texts joined together, exactly as they were given.
        rt::Text whole;
        for (const PathPart& p : parts)
            whole += p.text;
        return Expected<fs::path>::failure("refused path \"" + rt::toUtf8(whole) +
                                           "\": " + components.error());
    }

    std::vector<std::string> names;
    fs::path current = root_;
    bool onDisk = true; // the folder reached so far exists, so its entries can be matched
    for (size_t i = 0; i < components->size(); ++i) {
        const Component& c = (*components)[i];
        std::string name;
        if (onDisk) {
            // A folder is preferred only when more components follow this one.
            bool wantFolder = i + 1 < components->size();
            if (auto match = matchInFolder(current, c, wantFolder)) {
                name = *match;
            } else {
                name = rt::toUtf8(c.text);
                // After the first miss, the rest keep their spelling and no folder is listed
                // again.
                onDisk = false;
            }
        } else {
            name = rt::toUtf8(c.text);
        }
        current /= name;
        names.push_back(std::move(name));
    }

    // Links are checked only for writing; a read path is returned without this check.
    if (access == Access::Write) {
        if (Result inside = linksStayInside(root_, names); !inside)
            return Expected<fs::path>::failure(inside.error());
    }
    return current;
}

Expected<fs::path> ProgramFolder::userFolder(rt::TextView userName, Access access) const {
    return resolve({PathPart(u"\\user"), PathPart::exact(userName)}, access);
}

Expected<fs::path> ProgramFolder::userPath(rt::TextView userName, rt::TextView rest, Access access) const {
    return resolve({PathPart(u"\\user"), PathPart::exact(userName), PathPart(rest)}, access);
}

fs::path ProgramFolder::windowsFolder() const {
    // "\windows" holds no refused component, and a read skips the link check, so value() here
    // never meets a failure.
    return resolve(u"\\windows").value();
}

fs::path ProgramFolder::systemFolder() const {
    return resolve(u"\\windows\\system32").value();
}

} // namespace sys
