#include "platform/secret_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

namespace
{
constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;
constexpr size_t kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr size_t kMacSize = crypto_secretbox_MACBYTES;
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

// Wipes the key when it goes out of scope, whichever way the caller leaves.
struct Key
{
    unsigned char bytes[kKeySize];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

std::string ConfigHome()
{
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty())
    {
        const passwd* entry = getpwuid(getuid());
        if (entry != nullptr && entry->pw_dir != nullptr)
            homeDir = entry->pw_dir;
    }
    if (homeDir.empty())
        return std::string();
    return homeDir + "/.config";
}

std::string KeyDirectory()
{
    const std::string base = ConfigHome();
    return base.empty() ? std::string() : base + "/vexo";
}

// Creates every missing folder of the path for this user alone; folders that exist
// keep their modes.
bool MakeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) == 0)
        {
            // The umask may have taken bits the owner needs.
            chmod(part.c_str(), 0700);
        }
        else if (errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

enum class KeyFile
{
    Read,
    Missing,
    Unusable
};

KeyFile ReadKeyFile(const std::string& path, Key& key)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? KeyFile::Missing : KeyFile::Unusable;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size == static_cast<off_t>(kKeySize);
    size_t got = 0;
    while (ok && got < kKeySize)
    {
        const ssize_t n = read(fd, key.bytes + got, kKeySize - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            got += static_cast<size_t>(n);
    }
    close(fd);
    return ok ? KeyFile::Read : KeyFile::Unusable;
}

// A new key is written under a temporary name and then linked to its final name,
// which fails when the name exists: a second process starting at the same moment
// never sees a half-written key, and the one that loses reads the winner's key.
bool CreateKeyFile(const std::string& directory, const std::string& path, Key& key)
{
    randombytes_buf(key.bytes, sizeof key.bytes);
    std::string temporary = directory + "/secret.key.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, key.bytes, sizeof key.bytes) &&
                         fsync(fd) == 0;
    close(fd);
    if (!written)
    {
        unlink(temporary.c_str());
        return false;
    }
    const int linked = link(temporary.c_str(), path.c_str());
    const int linkError = errno;
    unlink(temporary.c_str());
    if (linked == 0)
        return true;
    if (linkError == EEXIST)
        return ReadKeyFile(path, key) == KeyFile::Read;
    return false;
}

bool LoadKey(Key& key, bool createWhenMissing)
{
    const std::string directory = KeyDirectory();
    if (directory.empty())
        return false;
    const std::string path = directory + "/secret.key";
    // A key file that exists but cannot be read is left alone: replacing it would
    // make every entry sealed with it unreadable for good.
    const KeyFile found = ReadKeyFile(path, key);
    if (found != KeyFile::Missing || !createWhenMissing)
        return found == KeyFile::Read;
    return MakeDirectories(directory) && CreateKeyFile(directory, path, key);
}
} // namespace

std::string SecretKeyPath()
{
    const std::string directory = KeyDirectory();
    return directory.empty() ? std::string() : directory + "/secret.key";
}

bool IsProtectedEntry(const std::string& entry)
{
    return entry.compare(0, std::strlen(kProtectedEntryMark), kProtectedEntryMark) == 0;
}

std::optional<std::string> ProtectSecret(const std::string& plain)
{
    if (sodium_init() < 0)
        return std::nullopt;
    Key key;
    if (!LoadKey(key, true))
        return std::nullopt;

    std::vector<unsigned char> sealed(kNonceSize + kMacSize + plain.size());
    randombytes_buf(sealed.data(), kNonceSize);
    crypto_secretbox_easy(sealed.data() + kNonceSize,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          sealed.data(), key.bytes);

    const size_t textSize = sodium_base64_ENCODED_LEN(sealed.size(), kVariant);
    std::string text(textSize, '\0');
    sodium_bin2base64(text.data(), textSize, sealed.data(), sealed.size(), kVariant);
    text.resize(std::strlen(text.c_str()));
    return kProtectedEntryMark + text;
}

std::optional<std::string> OpenSecret(const std::string& entry)
{
    if (!IsProtectedEntry(entry) || sodium_init() < 0)
        return std::nullopt;
    const std::string text = entry.substr(std::strlen(kProtectedEntryMark));
    if (text.empty())
        return std::nullopt;

    std::vector<unsigned char> sealed(text.size());
    size_t sealedSize = 0;
    const char* end = nullptr;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr,
                          &sealedSize, &end, kVariant) != 0 ||
        end != text.data() + text.size() || sealedSize < kNonceSize + kMacSize)
        return std::nullopt;

    Key key;
    if (!LoadKey(key, false))
        return std::nullopt;
    // One spare byte: an empty password must still give the library a real buffer.
    const size_t plainSize = sealedSize - kNonceSize - kMacSize;
    std::vector<unsigned char> plain(plainSize + 1);
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + kNonceSize,
                                   sealedSize - kNonceSize, sealed.data(), key.bytes) != 0)
        return std::nullopt;
    std::string result(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plainSize));
    sodium_memzero(plain.data(), plain.size());
    return result;
}
