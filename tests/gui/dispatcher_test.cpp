// Server lines handed to the main window: what the chat view shows and how the
// lists, the own name and the account groups change.
#include <iterator>
#include <vector>

#include <sys/stat.h>

#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/regex.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "platform/sound.h"
#include "platform/window_attention.h"
#include "profile/WhoisDialog.h"
#include "support/test_support.h"
#include "text/account_key.h"

namespace
{
// Joins the items with the separator and returns UTF-8, so a failed comparison prints readable
// text; an empty array gives "".
std::string Joined(const wxArrayString& items, char separator = ',')
{
    return wxJoin(items, separator).utf8_string();
}

// Appends the text the given number of times; zero or a negative count gives an empty string.
wxString Repeated(const wxString& text, int times)
{
    wxString all;
    for (int i = 0; i < times; ++i)
        all << text;
    return all;
}

// Drives the main window's server-line dispatcher directly, with no socket or framing in between,
// and reads back what it changed: chat text, user and ignored lists, channel choice, recent names
// and the settings store.
class DispatcherTest : public FrameTest
{
protected:
    // Settings are written before the frame opens so that it reads them while opening; own name
    // and game table are set afterwards on the open frame.
    void Open(const std::string& settings = std::string())
    {
        WriteSettings(settings);
        OpenFrame();
        MainFrameProbe::UserName(*frame) = "me";
        // Game numbers map to names here, so "/$user bob 1" shows "(Calvornis)" and "/$user troll
        // 0" shows "(Quorrin)".
        MainFrameProbe::Games(*frame) = {{0, "Quorrin"}, {1, "Calvornis"}, {2, "Brennock"}};
    }

    void Line(const wxString& line) { frame->HandleServerLine(line); }

    // The chat view's text with every time of day written as "T".
    // Texts are compared as UTF-8 so that a failure prints them readably.
    std::string Chat()
    {
        wxString text = MainFrameProbe::ChatView(*frame)->GetValue();
        // Any HH:MM:SS run becomes "T", so "[12:34:56] User bob" compares as "[T] User bob"; a
        // time a line expands itself, as "<%T>" does, turns into "T" as well.
        wxRegEx("[0-9]{2}:[0-9]{2}:[0-9]{2}").ReplaceAll(&text, "T");
        return text.utf8_string();
    }

    std::string Users() { return Joined(MainFrameProbe::UserList(*frame)->GetStrings()); }
    std::string Ignored() { return Joined(MainFrameProbe::IgnoredList(*frame)->GetStrings()); }
    std::string Recent() { return Joined(MainFrameProbe::RecentNames(*frame)); }

    // The channel choice's items, the selected one marked with "*".
    std::string Channels()
    {
        // For the items Other and Lobby with Lobby selected, this gives "Other,*Lobby"; with no
        // selection nothing is marked.
        const wxChoice* choice = MainFrameProbe::ChannelChoice(*frame);
        wxString items;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
        {
            if (i > 0)
                items << ',';
            // GetSelection returns an int that is -1 when nothing is selected, so the unsigned
            // index is cast before comparing.
            if (static_cast<int>(i) == choice->GetSelection())
                items << '*';
            items << choice->GetString(i);
        }
        return items.utf8_string();
    }

    // Clears the chat, lists and recent names between table rows; the settings store, and with it
    // any ignored name, is left as it is.
    void Reset()
    {
        MainFrameProbe::ChatView(*frame)->Clear();
        frame->ResetLists();
        MainFrameProbe::RecentNames(*frame).Clear();
    }

    SettingsStore& Config() { return *MainFrameProbe::Config(*frame); }
    std::string Read(const wxString& key) { return Config().Read(key, wxString()).utf8_string(); }
    // Marks a name as ignored in the settings store under "ignored/" plus its account key; the
    // dispatcher reads this entry when lines arrive.
    void Ignore(const wxString& name) { Config().Write("ignored/" + Key(name), 1); }
    // A reference, so that tests can set the own name before a line and read it afterwards.
    wxString& OwnName() { return MainFrameProbe::UserName(*frame); }

    // The account groups of the names the rename tests use, as "name=password ...".
    std::string Accounts()
    {
        // Names are checked in this fixed order rather than the store's, so groups for carl and
        // bob always read "bob=b carl=c".
        wxArrayString accounts;
        for (const char* name : {"bob", "robert", "carl", "dave", "eve"})
            if (Config().HasGroup("accounts/" + Key(name)))
                accounts.Add(name + ("=" + Read("accounts/" + Key(name) + "/password")));
        return Joined(accounts, ' ');
    }
};

// Installs itself as the window-attention handler when constructed and puts the previous one back
// when destroyed, so it only takes effect while it is in scope; it reports the window as iconized
// unless told otherwise and counts requests.
class RecordingAttention : public WindowAttention
{
public:
    RecordingAttention() : m_previous(ReplaceWindowAttention(this)) {}
    ~RecordingAttention() override { ReplaceWindowAttention(m_previous); }
    bool IsIconized(const wxTopLevelWindow&) const override { return iconized; }
    void Request(wxTopLevelWindow&) override { ++requests; }

    bool iconized = true;
    int requests = 0;

private:
    WindowAttention* m_previous;
};

// Replaces the beep sound for its lifetime the same way, recording each path it is asked to play
// instead of playing it.
class RecordingBeeps : public BeepSound
{
public:
    RecordingBeeps() : BeepSound(Silent()), m_previous(ReplaceBeepSound(this)) {}
    ~RecordingBeeps() override { ReplaceBeepSound(m_previous); }
    void Play(const wxString& path) override { played.push_back(path.utf8_string()); }

    std::vector<std::string> played;

private:
    BeepSound* m_previous;
};
} // namespace

// Each row's "before" lines set up lists and channels; only the row's own line may add to the
// chat, and the other columns hold the state afterwards.
TEST_F(DispatcherTest, EachCommandWordShowsItsLineAndKeepsTheListsInStep)
{
    Open();
    const struct
    {
        std::vector<const char*> before;
        const char* line;
        const char* chat;
        const char* users;
        const char* channels;
        const char* recent;
    } cases[] = {
        {{}, "/send bob \"hi there\"", "bob: hi there\n", "", "", "bob"},
        {{}, "/send bob", "bob: \n", "", "", "bob"},
        {{}, "/send bob \"a\nb\tc\"", "bob: abc\n", "", "", "bob"},
        {{}, "/msg 42 bob me \"psst\n\tnow\"", "[bob (42)]: psstnow\n", "", "", "bob"},
        {{}, "/msgc bob \"see\tyou\"", "->[bob]: see\tyou\n", "", "", "bob"},
        {{}, "/beep 42 bob", "[T] User bob (42) beeps you\n", "", "", "bob"},
        // No built-in line for the beep confirmation.
        {{}, "/beepc bob", "", "", "", "bob"},
        {{}, "$user bob", "", "bob", "", "bob"},
        {{}, "$user @op", "", "", "", ""},
        {{}, "/$user bob 1 \"#Lobby\"",
         "[T] User bob (Calvornis) (comming from: #Lobby) enter channel\n", "bob", "", "bob"},
        {{}, "/$user bob 2", "[T] User bob (Brennock) enter channel\n", "bob", "", "bob"},
        {{"$user bob"}, "/&user bob $Fight",
         "[T] User bob has left channel and joined 'Fight' game\n", "", "", "bob"},
        {{"$user bob"}, "/&user bob #Other",
         "[T] User bob has left channel and joined 'Other' channel\n", "", "", "bob"},
        {{}, "/&user zed", "[T] User zed left channel\n", "", "", "zed"},
        {{}, "$channel Lobby", "", "", "Lobby", ""},
        {{}, "/$channel Lobby", "", "", "Lobby", ""},
        {{"$channel Lobby", "$channel Other"}, "/&channel Lobby", "", "", "Other", ""},
        {{"$channel Other", "$channel Lobby", "$user bob"}, "/join Lobby",
         "[T] me enter channel\n", "me", "Other,*Lobby", "bob,me"},
        {{}, "$play x y", "", "", "", ""},
        {{}, "/$play x", "", "", "", ""},
        {{}, "/&play x", "", "", "", ""},
        {{}, "/syncstats", "", "", "", ""},
        {{}, "/whois bob x y", "", "", "", "bob"},
        {{}, "/error notExist bob", "Error for bob (does not exist)\n", "", "", ""},
        {{}, "/error notExist", "Error for  (does not exist)\n", "", "", ""},
        {{}, "/error Message bob", "Message too long\n", "", "", ""},
        {{}, "/admin hello   world", "[Admin]: hello world \n", "", "", ""},
        {{}, "/admin", "[Admin]: \n", "", "", ""},
        {{}, "/nop", "Somebody tried to log in with your name\n", "", "", ""},
        {{}, "/info \"at <%T>\"", "at T\n", "", "", ""},
        {{}, "/info", "", "", "", ""},
        {{}, "/SEND bob hi", "/SEND\n", "", "", ""},
        {{}, "", "", "", "", ""},
        {{}, "   ", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        Reset();
        for (const char* line : c.before)
            Line(line);
        // The before lines' chat output is cleared here while their effect on the lists is kept,
        // so the chat column holds only the line under test.
        MainFrameProbe::ChatView(*frame)->Clear();
        Line(c.line);
        EXPECT_EQ(c.chat, Chat()) << c.line;
        EXPECT_EQ(c.users, Users()) << c.line;
        // No row ignores a name, so the ignored list must stay empty whatever the line.
        EXPECT_EQ("", Ignored()) << c.line;
        EXPECT_EQ(c.channels, Channels()) << c.line;
        EXPECT_EQ(c.recent, Recent()) << c.line;
    }
}

// Lines from an ignored name show nothing in the chat, yet its entry and leave still move it in
// and out of the ignored list rather than the user list.
TEST_F(DispatcherTest, IgnoredSendersAreDroppedButStillKeptInTheLists)
{
    Open();
    Ignore("troll");
    Line("/send troll hi");
    Line("/msg 1 troll me hi");
    Line("/beep troll bob"); // the first name of a beep counts too
    Line("/beep 1 troll");
    Line("/$user troll 0");
    // After the entry, the ignored sender sits in the ignored list; the user list is not checked
    // here.
    EXPECT_EQ("troll", Ignored());
    Line("/&user troll");
    EXPECT_EQ("", Ignored());
    EXPECT_EQ("", Chat());
    // A beep dropped for its first name records nothing.
    EXPECT_EQ("troll", Recent());
}

// Only a text holding both slap parts, head and " with " in their colours, is dropped; either part
// alone is shown with its colour codes removed.
TEST_F(DispatcherTest, DisableSlapsDropsOnlyTextsWithBothSlapParts)
{
    Open("disableslaps=1\n");
    const wxString head = "<0xFF0000FF>slaps <0xFF2153E8>";
    const wxString with = "<0xFF0000FF> with ";
    Line("/send ann \"" + head + "bob" + with + "a trout\"");
    Line("/send ann \"" + with + "then" + head + "\"");
    EXPECT_EQ("", Chat());
    Line("/send ann \"" + head + "bob\"");
    Line("/send ann \"bob" + with + "a trout\"");
    EXPECT_EQ("ann: slaps bob\nann: bob with a trout\n", Chat());

    MainFrameProbe::ChatView(*frame)->Clear();
    // Unchecking the menu item turns dropping off for later lines, even though the settings file
    // enables it.
    MainFrameProbe::MenuBar(*frame)->Check(ID_DISABLE_SLAPS, false);
    Line("/send ann \"" + head + "bob" + with + "a trout\"");
    EXPECT_EQ("ann: slaps bob with a trout\n", Chat());
}

TEST_F(DispatcherTest, BeepConfirmationIsShownOnlyFromALanguageText)
{
    // The confirmation's text comes from the language section, with "<%0>" filled by the name;
    // without it, "/beepc" shows nothing (see the table above).
    Open("[translations/channel/events]\nbeepmessageto=beeped <%0>\n");
    Line("/beepc bob");
    EXPECT_EQ("beeped bob\n", Chat());
}

TEST_F(DispatcherTest, UnknownErrorCodesShowEveryWordFilledTwice)
{
    Open();
    Line("/error Server down at <%T> <%0> <%1>");
    Line("/error");
    // The expected text shows the time placeholder turned into T, the numbered placeholders left
    // empty, and an empty line for the bare "/error".
    EXPECT_EQ("Server down at T   \n\n", Chat());
}

TEST_F(DispatcherTest, AdminRenameOfTheOwnNameChangesItAndMovesTheAccountGroupWhereItCan)
{
    Open();
    const struct
    {
        const char* own;
        const char* line;
        const char* shown;
        const char* before; // account groups as "name=password ..."
        const char* ownAfter;
        const char* after;
    } rows[] = {
        {"bob", "/admin User bob's is now known as robert", "[Admin]: User bob's is now known as robert \n",
         "bob=pw", "robert", "robert=pw"},
        // A near miss only shows the line.
        {"bob", "/admin User Bob's is now known as robert", "[Admin]: User Bob's is now known as robert \n",
         "bob=pw", "bob", "bob=pw"},
        // A group under the new name already.
        {"bob", "/admin User bob's is now known as carl", "[Admin]: User bob's is now known as carl \n",
         "bob=b carl=c", "carl", "bob=b carl=c"},
        // No group under the old name.
        {"dave", "/admin User dave's is now known as eve", "[Admin]: User dave's is now known as eve \n",
         "bob=b", "eve", "bob=b"},
        // The empty new name has no account key: the group must not fold into "accounts".
        {"bob", "/admin User bob's is now known as \"\"", "[Admin]: User bob's is now known as  \n",
         "bob=b", "", "bob=b"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        // Each row builds its own settings text; its expected groups contain only that row's
        // names, so Parse must leave nothing from earlier rows behind.
        wxString file = "autologin=" + Key(row.own) + "\n";
        for (const wxString& account : wxSplit(row.before, ' '))
            file << "[accounts/" << Key(account.BeforeFirst('=')) << "]\npassword=" << account.AfterFirst('=')
                 << "\n";
        Config().Parse(file);
        OwnName() = row.own;
        MainFrameProbe::ChatView(*frame)->Clear();
        Line(row.line);
        EXPECT_EQ(row.shown, Chat());
        EXPECT_EQ(row.ownAfter, OwnName().utf8_string());
        EXPECT_EQ(row.after, Accounts());
        // No group may collapse into "accounts" itself, which the empty new name could cause.
        EXPECT_FALSE(Config().HasEntry("accounts/password"));
        // The autologin entry keeps the old name's key after a rename.
        EXPECT_EQ(Key(row.own).utf8_string(), Read("autologin"));
        // The dispatcher must leave the store's current path at its root.
        EXPECT_EQ("", Config().GetPath().utf8_string());
    }
}

TEST_F(DispatcherTest, BeepsPlayTheStoredSoundOnlyWhilePlaySoundOnBeepIsTicked)
{
    Open("enablebeep=1\nbeepsound=/sounds/beep.wav\n");
    Ignore("troll");
    // Created after Open, so it replaces the sound the frame uses; of the three lines, only
    // troll's beep is dropped, giving two plays.
    RecordingBeeps beeps;
    Line("/beep 1 bob");
    Line("/beepc bob");
    Line("/beep 1 troll");
    EXPECT_EQ((std::vector<std::string>{"/sounds/beep.wav", "/sounds/beep.wav"}), beeps.played);

    MainFrameProbe::MenuBar(*frame)->Check(ID_SOUND_ON_BEEP, false);
    Line("/beep 1 bob");
    Line("/beepc bob");
    EXPECT_EQ(2u, beeps.played.size());
}

TEST_F(DispatcherTest, UnplayableBeepSoundsStaySilentWithoutAbortingOrBlocking)
{
    WriteFile("noise.wav", "RIFF this is no sound at all");
    // A well-formed file that only the sound device can fail on.
    const std::string wav("RIFF\x2c\0\0\0WAVEfmt "
                          "\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                          "data\x08\0\0\0\x80\x80\x80\x80\x80\x80\x80\x80",
                          52);
    WriteFile("quiet.wav", wav);
    // A named pipe; opening it for reading would block until something writes to it.
    ASSERT_EQ(0, mkfifo("pipe.wav", 0600));
    Open("enablebeep=1\n");
    // Nothing is scripted, so Verify checks the run against an empty script.
    DialogScript script;
    // A directory would abort the program and a pipe block it, were they opened as sounds.
    const char* const paths[] = {"", "missing.wav", "noise.wav", "quiet.wav", ".", "pipe.wav"};
    for (const char* path : paths)
    {
        Config().Write("beepsound", wxString(path));
        Line("/beep 1 bob");
        Line("/beepc bob");
    }
    PumpEvents(50); // the toolkit shows its log messages when idle
    script.Verify();
    // One beep line per path: six in all, since a confirmation without a language text adds
    // nothing.
    EXPECT_EQ(Repeated("[T] User bob (1) beeps you\n", static_cast<int>(std::size(paths))), Chat());
}

// Only a whisper addressed to the own name or to no one, from a sender not ignored, asks for
// attention, and only while the window is iconized; channel ("#") and game ("$") targets do not.
TEST_F(DispatcherTest, PrivateWhispersAskForAttentionWhileIconized)
{
    Open();
    Ignore("troll");
    RecordingAttention attention;
    const struct
    {
        bool iconized;
        const char* line;
        int requests;
    } cases[] = {
        {true, "/msg 1 bob me hi", 1},
        {true, "/msg 1 bob", 1},
        {true, "/msg 1 bob #Lobby hi", 0},
        {true, "/msg 1 bob $Fight hi", 0},
        {true, "/msg 1 troll me hi", 0},
        {true, "/msgc bob hi", 0},
        {true, "/send bob hi", 0},
        {false, "/msg 1 bob me hi", 0},
    };
    for (const auto& c : cases)
    {
        attention.iconized = c.iconized;
        // Reset for each case, so a count reflects that case's line alone.
        attention.requests = 0;
        Line(c.line);
        EXPECT_EQ(c.requests, attention.requests) << c.line << " iconized " << c.iconized;
    }
}

TEST_F(DispatcherTest, EveryWhoisReplyOpensAProfileWindowOwnOnlyForTheExactOwnName)
{
    Open();
    const wxString tail = " 1 2 #Lobby mail 4294967295 place 255 0 text";
    Line("/whois bob" + tail);
    Line("/whois bob" + tail);
    Line("/whois Me" + tail);
    Line("/whois me" + tail);
    std::vector<bool> own;
    // Children are visited in creation order, which matches the order of the four replies.
    for (wxWindow* child : frame->GetChildren())
        if (auto* dialog = dynamic_cast<WhoisDialog*>(child))
        {
            EXPECT_TRUE(dialog->IsShown());
            // Only the own profile has an Apply button.
            own.push_back(dialog->FindWindow(wxID_OK) != nullptr);
        }
    // Both bob replies open a window, and "Me" is not the own name because the match is
    // case-sensitive.
    EXPECT_EQ((std::vector<bool>{false, false, false, true}), own);
    // bob is recorded once despite two replies; "Me" and "me" are kept as separate names.
    EXPECT_EQ("bob,Me,me", Recent());
}
