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

// The kernel's rule for shared folders, from the link's and the folder's own status.
bool MayFollow(const struct stat& link, int folder)
{
    struct stat shared;
    if (fstat(folder, &shared) != 0)
        return false;
    const mode_t anyoneMayWrite = S_ISVTX | S_IWOTH;
    return (shared.st_mode & anyoneMayWrite) != anyoneMayWrite || link.st_uid == geteuid() ||
           link.st_uid == shared.st_uid;
}
} // namespace

Walked WalkToFile(const std::string& path, Descriptor& folder, std::string& name)
{
    std::vector<std::string> ahead;
    PushNames(path, ahead);
    folder = StartOf(path);
    name = ".";
    if (!folder)
        return Walked::Unusable;
    int links = 0;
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
            return links > 0 ? Walked::Dangling : Walked::Missing;
        }
        if (fstat(entry.Get(), &status) != 0)
            return Walked::Unusable;
        if (S_ISLNK(status.st_mode))
        {
            if (++links > kMostLinks || !MayFollow(status, folder.Get()))
                return Walked::Unusable;
            char target[PATH_MAX];
            const ssize_t length = readlinkat(entry.Get(), "", target, sizeof target);
            if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
                return Walked::Unusable;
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
            return Walked::Exists;
        if (!S_ISDIR(status.st_mode))
            return Walked::Unusable;
        folder = std::move(entry);
    }
    return Walked::Exists;
}
