#include "platform/link_walk.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMostLinks = 40;

// Puts the names of a path on the stack, the first one on top; empty names (of "//"
// or a final "/") are left out.
void PushNames(const std::string& path, std::vector<std::string>& ahead)
{
    size_t end = path.size();
    while (end > 0)
    {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin)
            ahead.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos)
            break;
        end = slash;
    }
}

Descriptor StartOf(const std::string& path)
{
    return Descriptor(open(!path.empty() && path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool IsShared(const struct stat& folder)
{
    const mode_t anyoneMayWrite = S_ISVTX | S_IWOTH;
    return S_ISDIR(folder.st_mode) && (folder.st_mode & anyoneMayWrite) == anyoneMayWrite;
}

// The kernel's rule for shared folders, from the status of a name in one (a link or a
// file) and of the folder itself: refused, the walk says why as the kernel would.
bool Ours(const struct stat& entry, int folder)
{
    struct stat shared;
    if (fstat(folder, &shared) != 0)
        return false;
    if (!IsShared(shared) || entry.st_uid == geteuid() || entry.st_uid == shared.st_uid)
        return true;
    errno = EACCES;
    return false;
}
} // namespace

bool IsSharedFolder(int folder)
{
    struct stat status;
    return fstat(folder, &status) == 0 && IsShared(status);
}

Walked WalkToFile(const std::string& path, Descriptor& folder, std::string& name)
{
    std::vector<std::string> ahead;
    PushNames(path, ahead);
    folder = StartOf(path);
    name = ".";
    if (!folder)
        return Walked::Unusable;
    int links = 0;
    // Whether the last name came in through a link that was itself the last name: a
    // link to a folder only leads on to the names after it.
    bool lastThroughLink = false;
    while (!ahead.empty())
    {
        name = std::move(ahead.back());
        ahead.pop_back();
        // The entry itself, held open, so that what is looked at and what is followed
        // are the same even if the name is given to something else meanwhile.
        Descriptor entry(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status;
        if (!entry)
        {
            if (errno != ENOENT)
                return Walked::Unusable;
            if (!ahead.empty())
                folder = Descriptor();
            errno = ENOENT;
            return lastThroughLink ? Walked::Dangling : Walked::Missing;
        }
        if (fstat(entry.Get(), &status) != 0)
            return Walked::Unusable;
        if (S_ISLNK(status.st_mode))
        {
            if (++links > kMostLinks)
            {
                errno = ELOOP;
                return Walked::Unusable;
            }
            if (!Ours(status, folder.Get()))
                return Walked::Unusable;
            char target[PATH_MAX];
            const ssize_t length = readlinkat(entry.Get(), "", target, sizeof target);
            if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
            {
                if (length >= 0)
                    errno = length == 0 ? ENOENT : ENAMETOOLONG;
                return Walked::Unusable;
            }
            lastThroughLink = lastThroughLink || ahead.empty();
            const std::string to(target, static_cast<size_t>(length));
            PushNames(to, ahead);
            if (to[0] == '/')
                folder = StartOf(to);
            if (!folder)
                return Walked::Unusable;
            if (ahead.empty()) // a link to "/"
                name = ".";
            continue;
        }
        if (ahead.empty())
            return Ours(status, folder.Get()) ? Walked::Exists : Walked::Unusable;
        if (!S_ISDIR(status.st_mode))
        {
            errno = ENOTDIR;
            return Walked::Unusable;
        }
        folder = std::move(entry);
    }
    return Walked::Exists;
}
