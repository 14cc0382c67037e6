// The main configuration: account keys that differ only in letter case are different
// users everywhere, and the file keeps the toolkit's layout line for line.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include "settings/settings_store.h"
#include "session/account_settings.h"
#include "support/test_support.h"
#include "text/account_key.h"
#include "text/colour.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace
{
std::string SavedByToolkit(wxFileConfig& config)
{
    wxStringOutputStream out(nullptr, wxConvUTF8);
    config.Save(out, wxConvUTF8);
    return out.GetString().ToStdString(wxConvUTF8);
}

// Every entry with the value read from it, group by group in the order they are listed.
std::string Entries(wxConfigBase& config, const wxString& path = "/")
{
    config.SetPath(path);
    std::string text;
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        text += (path + " " + name + "=" + config.Read(name, wxString()) + "\n").utf8_string();
    wxArrayString groups;
    for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
        groups.Add(name);
    for (const wxString& group : groups)
        text += Entries(config, (path == "/" ? path : path + "/") + group);
    config.SetPath("/");
    return text;
}

// The warnings and errors logged while it lives, with their levels.
class LevelLog : public wxLog
{
public:
    LevelLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LevelLog() override { wxLog::SetActiveTarget(m_previous); }
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;

    std::vector<std::pair<wxLogLevel, wxString>> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            messages.emplace_back(level, text);
    }

private:
    wxLog* m_previous;
};

std::string Repeated(const std::string& line, int count)
{
    std::string lines;
    for (int n = 0; n < count; ++n)
        lines += line;
    return lines;
}

// A configuration home of its own, so passwords can be sealed.
class SettingsStoreTest : public testing::Test
{
private:
    const TemporaryHome m_home{"vexo-store"};
};

// One way the program keeps something per user: give user the n-th value, and tell
// what that user has ("" for nothing).
struct Use
{
    const char* name;
    std::function<void(SettingsStore&, const wxString& user, int n)> give;
    std::function<wxString(SettingsStore&, const wxString& user)> has;
};

wxString Joined(const wxArrayString& names)
{
    wxString text;
    for (const wxString& name : names)
        text << name << ";";
    return text;
}

const Use kUses[] = {
    {"password",
     [](SettingsStore& c, const wxString& user, int n) { StoreAccountPassword(c, user, wxString::Format("pw%d", n)); },
     [](SettingsStore& c, const wxString& user) { return UsableStoredPassword(c, user).value_or(wxString()); }},
    {"chat colour",
     [](SettingsStore& c, const wxString& user, int n) { c.Write(AccountGroup(user) + "/chatcolor", long(n)); },
     [](SettingsStore& c, const wxString& user) {
         SettingsStore language;
         const ColourValue colour = ChatColourOf(c, language, user);
         return colour == ReadDefaultColour(language) ? wxString() : wxString::Format("%u", unsigned(colour));
     }},
    {"ignore entry",
     [](SettingsStore& c, const wxString& user, int) { c.Write("ignored/" + Key(user), true); },
     [](SettingsStore& c, const wxString& user) {
         return c.HasEntry("ignored/" + Key(user)) && IgnoredNames(c).Index(user, true) != wxNOT_FOUND ? user
                                                                                                       : wxString();
     }},
    {"Login as list",
     [](SettingsStore& c, const wxString& user, int n) { c.Write(AccountGroup(user) + "/server", wxString::Format("h%d", n)); },
     [](SettingsStore& c, const wxString& user) {
         return StoredAccountNames(c).Index(user, true) == wxNOT_FOUND ? wxString() : AccountServer(c, user);
     }},
    {"autologin",
     [](SettingsStore& c, const wxString& user, int n) {
         c.Write(AccountGroup(user) + "/port", wxString::Format("%d", n));
         c.Write("autologin", Key(user));
     },
     [](SettingsStore& c, const wxString& user) {
         const std::optional<LoginAccount> account = AutoLoginAccount(c);
         return account && account->name == user ? account->port : wxString();
     }},
    {"renamed account",
     [](SettingsStore& c, const wxString& user, int n) {
         c.Write(AccountGroup("old" + user) + "/chatcolor", long(n));
         c.SetPath("accounts/");
         c.RenameGroup(Key("old" + user), Key(user));
         c.SetPath(wxString());
     },
     [](SettingsStore& c, const wxString& user) { return c.Read(AccountGroup(user) + "/chatcolor", wxString()); }},
};
} // namespace

TEST_F(SettingsStoreTest, UsersWhoseKeysDifferOnlyInLetterCaseKeepTheirOwnEntries)
{
    const std::pair<const char*, const char*> pairs[] = {{"bob", "boH"}, {"Sam", "SaS"}};
    for (const Use& use : kUses)
        for (const auto& [first, second] : pairs)
        {
            SCOPED_TRACE(wxString::Format("%s: %s / %s", use.name, first, second).ToStdString());
            ASSERT_NE(Key(first), Key(second));
            ASSERT_EQ(Key(first).Lower(), Key(second).Lower());

            SettingsStore config;
            use.give(config, first, 1);
            const wxString firstHas = use.has(config, first);
            EXPECT_NE("", firstHas);
            EXPECT_EQ("", use.has(config, second));

            use.give(config, second, 2);
            const wxString secondHas = use.has(config, second);
            EXPECT_NE(firstHas, secondHas);
            if (std::string(use.name) != "autologin") // only one account logs in automatically
            {
                EXPECT_EQ(firstHas, use.has(config, first));
            }

            // And so they stay in the file.
            SettingsStore reread;
            ASSERT_TRUE(reread.ParseUtf8(config.SaveUtf8()));
            EXPECT_EQ(secondHas, use.has(reread, second));
        }
}

TEST_F(SettingsStoreTest, AFileReadsAndIsWrittenBackLineForLine)
{
    // Hand-made notes, unknown entries, escaped names and a legacy password; two groups
    // whose names once meant one account to the toolkit are two accounts now.
    const std::string file = "; my notes\n"
                             "languagefile=/usr/share/vexo/de.ini\n"
                             "  # indented note\n"
                             "[accounts]\n"
                             "[accounts/Ym9i]\n"
                             "password=" + EncodeBase64("hunter2", true).ToStdString() + "\n"
                             "chatcolor = 255\n"
                             "[accounts/Ym9I]\n"
                             "chatcolor=65280\n"
                             "[accounts/a\\+b]\n"
                             "server=\"  spaced\\thost\"\n"
                             "[my\\ own\\ group]\n"
                             "wish\\=list=one\\\\two\n"
                             "Layout=unknown\n"
                             "   \n"
                             "[server/lobby.example.org]\n"
                             "port=17000 ; not a comment\n"
                             // A NUL ends what is read of a line, not what is kept of it.
                             + "disableslaps=1\0junk\n[mine]\n"s;
    SettingsStore config;
    ASSERT_TRUE(config.ParseUtf8(file));
    EXPECT_EQ(file, config.SaveUtf8());

    EXPECT_EQ("hunter2", UsableStoredPassword(config, "bob").value_or("none"));
    EXPECT_EQ("none", UsableStoredPassword(config, "boH").value_or("none"));
    EXPECT_EQ(65280, config.ReadLong(AccountGroup("boH") + "/chatcolor", 0));
    EXPECT_EQ("  spaced\thost", config.Read("accounts/a+b/server", wxString()));
    EXPECT_EQ("one\\two", config.Read("my own group/wish=list", wxString()));
    EXPECT_EQ("17000 ; not a comment", config.Read("server/lobby.example.org/port", wxString()));
    EXPECT_EQ("1", config.Read("server/lobby.example.org/disableslaps", wxString()));
    EXPECT_TRUE(config.HasGroup("mine"));
    // Outside the account names letter case is ignored, as it always was.
    EXPECT_EQ("/usr/share/vexo/de.ini", config.Read("LanguageFile", wxString()));
}

TEST_F(SettingsStoreTest, ReadingAnAccountThatIsNotThereCreatesNothing)
{
    const std::string file = "[accounts/" + Key("bob").ToStdString() + "]\nserver=h\n";
    SettingsStore config;
    ASSERT_TRUE(config.ParseUtf8(file));
    AccountServer(config, "newbie");
    config.Read(AccountGroup("newbie") + "/port", wxString());
    ServerPort(config, "nowhere");
    EXPECT_FALSE(config.DeleteEntry(AccountGroup("newbie") + "/password", false));
    EXPECT_FALSE(config.HasGroup(AccountGroup("newbie")));
    EXPECT_FALSE(config.HasGroup("server"));
    EXPECT_EQ("bob;", Joined(StoredAccountNames(config)));
    EXPECT_EQ(file, config.SaveUtf8());
}

TEST_F(SettingsStoreTest, ChangesLandWhereTheToolkitPutsThem)
{
    // What the program does to a file, applied to the toolkit's own store and to ours
    // (lower-case names, where both must agree); the files must match after each step.
    const char* files[] = {
        "",
        "; notes\n",
        "autologin=Ym9i\n; notes\n[accounts/Ym9i]\npassword=x\n[layout]\nwidth=3\n",
        "[accounts]\n[accounts/Ym9i]\nchatcolor=1\n; between\n[accounts/YWxp]\nport=1\n[ignored]\nYWxp=1\n",
        "[server/h]\nport=2\n[zzz]\nk=v\n",
        // Groups inside accounts whose parents have no header of their own.
        "[accounts/bmV3/x/y]\nk=1\n[accounts/YWxp/a/b]\n[accounts/YWxp/a]\nq=1\n[accounts/YWxp/a/c/d]\n",
        // The toolkit's reading of "." and ".." in a header, down to its quirks.
        "[layout/.]\nwidth=3\n[accounts/x/../Ym9i]\nk=2\n[/../server]\n[accounts/./bmV3]\nk=1\n",
        // Escapes, read and written back.
        "beepsound=C:\\\\x\\ty\n[layout]\nfontface=\"\\tA\\\"b\\r\\n\"\n",
        // Lines the toolkit warns about: no "=", text after a group header, a key twice.
        "[layout]\nwidth=3\nno equals sign\nheight=4\n",
        "[layout] text after the header\nwidth=3\n[accounts] ; a note\n",
        "[layout]\nwidth=3\nx=1\nwidth=4\n[layout]\nwidth=5\n",
        // Groups and entries out of order, some names twice in another letter case.
        ("[zzz]\nb=1\nA=2\na=3\n[Layout]\nwidth=3\n[server/h]\n[accounts/YWxp]\nport=1\n[layout]\nWidth=4\n"
         "[accounts/Ym9i]\nchatcolor=5\n[Accounts/bmV3]\n[SERVER/a]\nport=3\n[ignored]\nYWxp=1\nY2Fy=1\n"),
        // Names past ASCII, of each length in UTF-8, out of order.
        "[z]\n[\xC3\xA9]\n[\xCE\xA9]\n[\xE2\x82\xAC]\n[a]\n[\xC3\x89]\nk=1\n[\xF0\x9F\x98\x80]\n[\xC3\xBF]\n[\x7F]\n",
        // Immutable entries ("!"): one after a plain entry of its name is a second entry
        // beside it, and which of the two a read, a write or a later line finds is where
        // the toolkit's search of its list stops; neither ever loses its mark. (None is
        // a name a step deletes: the toolkit's deletion of a name that stands twice
        // frees the one entry and drops the other from its list.)
        "[layout]\nx=1\n!x=2\nmaximized=1\n!maximized=0\n",
        "[layout]\n!x=1\nx=2\n!maximized=1\n",
        "beepsound=a\n!beepsound=b\n!beepsound=c\n[layout]\n!fontface=f\n!!x=1\n",
        "[Layout]\nX=1\n!x=2\nx=3\n",
        "[layout]\na=1\nx=1\n!x=2\nb=1\n!x=3\nc=1\nd=1\nx=4\n!height=1\nheight=2\ne=1\nf=1\n",
        "enablebeep=1\n!enablebeep=0\nenablebeep=2\n!enablebeep=3\nenablebeep=4\n[layout]\nx=1\nx=2\n!x=3\n",
    };
    const std::function<void(wxConfigBase&)> steps[] = {
        [](wxConfigBase& c) { c.Write("layout/maximized", 0L); c.Write("layout/x", 5L); c.Write("layout/width", 700L); },
        [](wxConfigBase& c) { c.Write("accounts/bmV3/password", "prot1:abc"); },
        [](wxConfigBase& c) { c.Write("accounts/Ym9i/chatcolor", 7L); },
        [](wxConfigBase& c) { c.Write("ignored/bmV3", true); c.Write("ignored/Y2Fy", true); },
        [](wxConfigBase& c) { c.DeleteEntry("ignored/bmV3", true); c.DeleteEntry("ignored/Y2Fy", true); },
        [](wxConfigBase& c) { c.DeleteEntry("accounts/Ym9i/password", false); },
        [](wxConfigBase& c) { c.SetPath("accounts/"); c.RenameGroup("bmV3", "bmV4"); c.SetPath(wxString()); },
        [](wxConfigBase& c) { c.Write("autologin", "bmV4"); c.Write("enablebeep", true); c.Write("beepsound", " x\"y"); },
        [](wxConfigBase& c) { c.DeleteEntry("autologin"); c.DeleteEntry("disableslaps"); },
        [](wxConfigBase& c) { c.DeleteGroup("accounts/YWxp"); c.DeleteGroup("accounts/bmV4"); },
        [](wxConfigBase& c) { c.Write("accounts/Ym9i/chatcolor", 8L); c.DeleteEntry("accounts/Ym9i/chatcolor"); },
        [](wxConfigBase& c) { c.Write("beepsound", "C:\\a\tb\rc\nd\\"); c.Write("layout/fontface", "\t\"x\"\n"); },
        [](wxConfigBase& c) { c.DeleteEntry("layout/width"); c.Write("layout/height", 9L); },
    };
    wxLogNull quiet;
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        wxMemoryInputStream stream(file, std::strlen(file));
        wxFileConfig toolkit(stream, wxConvUTF8);
        toolkit.SetRecordDefaults(false);
        SettingsStore ours;
        ASSERT_TRUE(ours.ParseUtf8(file));
        ASSERT_EQ(SavedByToolkit(toolkit), ours.SaveUtf8());
        ASSERT_EQ(Entries(toolkit), Entries(ours));
        int step = 0;
        for (const auto& apply : steps)
        {
            apply(toolkit);
            apply(ours);
            ASSERT_EQ(SavedByToolkit(toolkit), ours.SaveUtf8()) << "after step " << step;
            ASSERT_EQ(Entries(toolkit), Entries(ours)) << "after step " << step;
            ++step;
        }
    }
}

TEST_F(SettingsStoreTest, WithoutAKeyForSealingNoPasswordIsStored)
{
    // A configuration home below a plain file: no key can be made, not even by root.
    const fs::path blocker = fs::path(std::getenv("XDG_CONFIG_HOME")).parent_path() / "blocker";
    std::ofstream(blocker) << "not a folder";
    setenv("XDG_CONFIG_HOME", (blocker / "config").c_str(), 1);

    SettingsStore config;
    StoreAccountPassword(config, "bob", "secret");
    EXPECT_FALSE(config.Exists(AccountGroup("bob")));
    EXPECT_FALSE(UsableStoredPassword(config, "bob")); // so Login as asks for it

    const wxString legacy = EncodeBase64("older", true);
    config.Write(AccountGroup("boH") + "/password", legacy);
    StoreAccountPassword(config, "boH", "secret");
    EXPECT_EQ(legacy, config.Read(AccountGroup("boH") + "/password", wxString()));
}

TEST_F(SettingsStoreTest, ADamagedFileGivesTheToolkitsFirstFewMessagesAndHowManyMore)
{
    const struct
    {
        const char* name;
        std::string file;
        bool named = false;
    } rows[] = {
        {"three problems", "[layout]\nwidth=3\nno equals sign\nwidth=4\n"},
        {"five problems", "[layout] text\nwidth=3\nwidth=4\nno equals\n[a\n"},
        {"six problems", "[layout] text\nwidth=3\nwidth=4\nno equals\n[a\nnor here\n"},
        {"one key on 1,000 lines", Repeated("k=v\n", 1000)},
        {"1,000 lines without \"=\"", "[layout]\n" + Repeated("no equals sign\n", 1000)},
        // The worst of the messages left out sets the level of the line that counts them.
        {"an error behind warnings", Repeated("k=v\n", 4) + "oops\n"},
        {"an unclosed group header behind warnings", Repeated("k=v\n", 4) + "[oops\n"},
        {"a header with many '..'", "[" + Repeated("../", 40) + "layout]\nwidth=3\n"},
        {"immutable keys set again", "[layout]\n!width=3\n" + Repeated("width=4\n", 20)},
        // Which of a name's entries a later line meets tells the warning: the immutable
        // one, or the plain one found twice.
        {"a plain key among immutable ones of its name",
         "[layout]\na=1\nx=1\n!x=2\nb=1\n!x=3\nc=1\nd=1\nx=4\ne=1\nx=5\n"},
        {"immutable keys beside a plain one, many times", Repeated("k=1\n!k=2\n", 300)},
        // Named as the toolkit names a file it reads by its name, and numbered as that
        // reading numbers the lines: empty ones too.
        {"a file read by its name", "\n[layout]\n\nwidth=3\n\r\nno equals sign\nwidth=4\n", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString fileName = row.named ? wxString(std::getenv("HOME")) + "/named.ini" : wxString();
        LevelLog toolkitLog;
        if (row.named)
        {
            std::ofstream(fileName.utf8_string(), std::ios::binary) << row.file;
            wxFileConfig toolkit(wxString(), wxString(), fileName, wxString(),
                                 wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH);
        }
        else
        {
            wxMemoryInputStream stream(row.file.data(), row.file.size());
            wxFileConfig toolkit(stream, wxConvUTF8);
        }
        const auto toolkitSaid = toolkitLog.messages;
        toolkitLog.messages.clear();
        SettingsStore ours;
        ASSERT_TRUE(ours.ParseUtf8(row.file, fileName));
        const auto& said = toolkitLog.messages;
        ASSERT_FALSE(toolkitSaid.empty());

        constexpr size_t kShown = 5;
        if (toolkitSaid.size() <= kShown)
        {
            EXPECT_EQ(toolkitSaid, said);
            continue;
        }
        ASSERT_EQ(kShown + 1, said.size());
        EXPECT_TRUE(std::equal(said.begin(), said.begin() + kShown, toolkitSaid.begin()));
        const size_t left = toolkitSaid.size() - kShown;
        wxLogLevel worst = wxLOG_Warning;
        for (size_t n = kShown; n < toolkitSaid.size(); ++n)
            worst = std::min(worst, toolkitSaid[n].first);
        EXPECT_EQ(worst, said.back().first);
        EXPECT_EQ(wxString::Format(left == 1 ? "... and %zu more problem in the file." : "... and %zu more problems in the file.", left),
                  said.back().second);
    }
}

TEST_F(SettingsStoreTest, OnlyStrictUtf8IsRead)
{
    const struct
    {
        const char* bytes;
        bool read;
    } rows[] = {
        {"Andr\xc3\xa9", true},
        {"\xef\xbf\xbf", true},          // U+FFFF
        {"\xed\x9f\xbf", true},          // U+D7FF, just below the surrogates
        {"\xee\x80\x80", true},          // U+E000, just above them
        {"\xf0\x90\x80\x80", true},      // U+10000
        {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF, the last code point
        {"Andr\xe9", false},             // Latin-1
        {"\xe0\xe8\xe9", false},         // Latin-1 a and e grave, e acute: lead bytes alone
        {"\xc3\xc3", false},             // a lead byte where a continuation belongs
        {"\xf0\x90\xc0\x80", false},     // the same inside a four-byte form
        {"\xf4\x90\x80\x80", false},     // past U+10FFFF
        {"\xe0\x80\xaf", false},         // "/" in three bytes
        {"\xc0\xaf", false},             // "/" in two bytes
        {"\xf0\x80\x80\xaf", false},     // "/" in four bytes
        {"\xed\xa0\x80", false},         // a surrogate
        {"\xed\xbf\xbf", false},         // the last surrogate
        {"\xf8\x88\x80\x80\x80", false}, // a five-byte form
        {"a\x80", false},                // a stray continuation byte
        {"\xe2\x82", false},             // cut off at the end of the file
        {"\xe2\x82x", false},            // cut off before a letter
    };
    for (const auto& row : rows)
    {
        const std::string file = "[layout]\nwidth=3\nname=" + std::string(row.bytes) + "\n";
        SCOPED_TRACE(file);
        SettingsStore config;
        EXPECT_EQ(row.read, config.ParseUtf8(file));
        if (row.read)
        {
            EXPECT_EQ(wxString::FromUTF8(row.bytes), config.Read("layout/name", wxString()));
            EXPECT_EQ(file, config.SaveUtf8());
        }
        else
        {
            EXPECT_FALSE(config.HasGroup("layout"));
            EXPECT_EQ("", config.SaveUtf8());
        }
    }
}
