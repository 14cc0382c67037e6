// Small helpers the unit and GUI tests share: lists, account keys, UTF-16 bytes, and
// guards that put the process environment back however a test ends.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "text/account_key.h"

// The texts as a toolkit list, in order; takes a braced list as well as a table's column.
inline wxArrayString Strings(const std::vector<const char*>& texts)
{
    wxArrayString strings;
    for (const char* text : texts)
        strings.Add(text);
    return strings;
}

// A user name as "vexo.ini" keys it: account groups, "autologin" and the ignore list.
inline wxString Key(const wxString& name)
{
    return EncodeBase64(name, false);
}

// Text below U+0100 as UTF-16LE code units.
inline std::string Utf16le(const std::string& latin1)
{
    std::string out;
    for (char c : latin1)
    {
        out += c;
        out += '\0';
    }
    return out;
}

// Sets one environment variable (removes it for nullptr) and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name.c_str(), m_old->c_str(), 1) : unsetenv(m_name.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Pins the process time zone, which local-time texts follow.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : m_zone(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone()
    {
        m_zone.reset();
        tzset();
    }

private:
    std::optional<ScopedEnv> m_zone;
};

// A fresh directory as HOME, and its "config" as XDG_CONFIG_HOME, so whatever the code
// keeps there is the test's own; the variables come back and the directory goes.
class TemporaryHome
{
public:
    explicit TemporaryHome(const std::string& prefix = "vexo-home")
        : m_root(MakeDirectory(prefix)), m_home("HOME", m_root.c_str()),
          m_config("XDG_CONFIG_HOME", (m_root / "config").c_str())
    {
    }
    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

private:
    static std::filesystem::path MakeDirectory(const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make " + pattern);
        return pattern;
    }

    std::filesystem::path m_root;
    ScopedEnv m_home;
    ScopedEnv m_config;
};
