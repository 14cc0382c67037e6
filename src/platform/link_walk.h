// Following the symbolic links on the way to a file as the kernel does where its rule
// for shared folders (fs.protected_symlinks) is on, whatever this machine's setting.
#pragma once

#include <string>
#include <utility>

#include <unistd.h>

// A descriptor, closed with its holder.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other)
        {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Gives the descriptor up to a caller that closes it itself.
    int Release() { return std::exchange(m_fd, -1); }

private:
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

enum class Walked
{
    Exists,   // the folder holds something of that name that is no symbolic link
    Missing,  // nothing of that name, and the last name of the path is no symbolic link
    Dangling, // the last name is a symbolic link (or a chain of them) to a name that
              // nothing has
    Unusable  // a link that must not be followed, another user's file in a shared
              // folder, too many links, or a folder on the way that cannot be searched
};

// Walks to the file at path link by link. A symbolic link in a sticky folder that
// anyone may write (as /tmp is) is followed only when it belongs to this user or to
// the folder's owner: anyone else could have planted it there to lead our writes or
// reads to a file of their choice. The same holds for the file itself, as the kernel's
// rule for such folders (fs.protected_regular) holds it: a file there of anyone else's
// making is no file of ours, whatever it holds. Gives the folder the last name lies in
// (a descriptor that only names it, O_PATH; none when a folder on the way is missing)
// and that name, which is never a link: opened from that folder with O_NOFOLLOW, it is
// the file walked to, or the open fails when a link was swapped in since. Where the
// walk is refused, errno tells why (EACCES for a name the rule refuses, as the
// kernel's own rule says it).
Walked WalkToFile(const std::string& path, Descriptor& folder, std::string& name);

// Whether a folder is sticky and anyone may write it (as /tmp is).
bool IsSharedFolder(int folder);
