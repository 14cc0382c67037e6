// Small helpers the unit and GUI tests share: lists, account keys, UTF-16 bytes, guards
// that put the process environment back however a test ends, a call made later on a
// thread of its own, and a skip that fails under ctest.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "support/sanitizer_slowdown.h"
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

// Skips a test, or rows of one, that finds something it needs missing here. Under ctest,
// which counts a skip as a pass, the test command provides all of it (root, a network
// of its own where the lobby's default port is free, a display that takes simulated
// keys, the sound server, mounts), so there the test fails instead. For GoogleTest's
// test bodies.
#define SKIP_UNLESS_UNDER_CTEST(why)                                        \
    do                                                                      \
    {                                                                       \
        if (std::getenv("VEXO_UNDER_CTEST") != nullptr)                     \
            FAIL() << why << " (the test command should have provided it)"; \
        GTEST_SKIP() << why;                                                \
    } while (false)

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

// Runs the action on a thread of its own once the delay has passed, unless called off
// first by going out of scope: a watchdog that ends a stuck run with a name, or bytes
// that must come while the main thread is busy. Postpone starts the delay again, for a
// watchdog that is fed as long as all goes well.
class RunUnlessCalledOff
{
public:
    using Clock = std::chrono::steady_clock;

    RunUnlessCalledOff(Clock::duration delay, std::function<void()> action)
        : m_delay(delay), m_due(Clock::now() + delay),
          m_thread([this, action = std::move(action)] {
              std::unique_lock<std::mutex> lock(m_mutex);
              while (!m_calledOff)
              {
                  const Clock::time_point due = m_due;
                  if (Clock::now() >= due)
                  {
                      lock.unlock();
                      action();
                      return;
                  }
                  m_wake.wait_until(lock, due);
              }
          })
    {
    }

    ~RunUnlessCalledOff()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calledOff = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    RunUnlessCalledOff(const RunUnlessCalledOff&) = delete;
    RunUnlessCalledOff& operator=(const RunUnlessCalledOff&) = delete;

    void Postpone()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_due = Clock::now() + m_delay;
    }

private:
    const Clock::duration m_delay;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Clock::time_point m_due; // guarded by m_mutex
    bool m_calledOff = false; // guarded by m_mutex
    std::thread m_thread;     // last: started once the rest is ready
};
