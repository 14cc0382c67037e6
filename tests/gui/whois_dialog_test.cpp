// The profile window, built directly the way the dispatcher builds it.
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "frame_fixture.h"
#include "profile/WhoisDialog.h"
#include "support/test_support.h"

// Hands tests the dialog's own control pointers so they can read and drive them; a pointer is null
// when the dialog built no such control, as Apply is for another player's profile.
struct WhoisDialogProbe
{
    static wxTextCtrl* Name(WhoisDialog& d) { return d.m_nameText; }
    static wxTextCtrl* Status(WhoisDialog& d) { return d.m_statusText; }
    static wxTextCtrl* Email(WhoisDialog& d) { return d.m_emailText; }
    static wxTextCtrl* Icq(WhoisDialog& d) { return d.m_icqText; }
    static wxTextCtrl* Place(WhoisDialog& d) { return d.m_placeText; }
    static wxTextCtrl* Age(WhoisDialog& d) { return d.m_ageText; }
    static wxTextCtrl* Description(WhoisDialog& d) { return d.m_descriptionText; }
    static wxTextCtrl* LastPlayed(WhoisDialog& d) { return d.m_lastPlayedText; }
    static std::vector<wxTextCtrl*> Statistics(WhoisDialog& d)
    {
        // The order is the order of the statistics fields in every expected vector below, so it
        // must not change.
        return {d.m_victoriesText, d.m_defeatsText, d.m_disconnectsText, d.m_positionText,
                d.m_rankText};
    }
    static wxChoice* Gender(WhoisDialog& d) { return d.m_genderChoice; }
    static wxChoice* Game(WhoisDialog& d) { return d.m_gameChoice; }
    static wxChoice* Period(WhoisDialog& d) { return d.m_periodChoice; }
    static wxButton* Apply(WhoisDialog& d) { return d.m_applyButton; }
    static wxButton* Close(WhoisDialog& d) { return d.m_closeButton; }
};

namespace
{
using Probe = WhoisDialogProbe;

// Count of head tokens before any statistics block; Reply(kHead) is a reply with no statistics at
// all.
constexpr size_t kHead = 11;

// A reply with a full head and statistics tokens named after their index, so that a
// shown value tells which token it came from.
wxArrayString Reply(size_t count)
{
    // Index 1 is the name, 4 the whereabouts, 5 the percent-escaped email, 6 ICQ, 7 place, 8 age,
    // 9 gender, 10 description; the tab and newline in 7 and 10 check what the dialog strips.
    const char* head[] = {"/whois", "Alice", "x", "y", "#Selvane", "al%22ice%25@example.org",
                          "12345", "Ber\tl\nin", "31", "1", "Hello\n\tworld"};
    wxArrayString tokens;
    for (size_t i = 0; i < count; ++i)
        tokens.Add(i < kHead ? wxString(head[i]) : wxString::Format("s%zu", i));
    // Blocks are 37 tokens from index 11: a game token, a last-played token, then five periods of
    // 7. Period p's victories sit at 13 + 37b + 7p, so block 1, period 2 starts at 48 + 2 + 14 =
    // 64.
    for (size_t block = 0; 11 + 37 * block < count; ++block)
    {
        // Block 0 names the game listed as "Calvornis", block 1 one the dialog lists as "?".
        tokens[11 + 37 * block] = block == 0 ? "1" : "3";
        // Guarded so a reply cut right after a game token is not indexed past its end; the tests
        // expect 36526 to show as 01.01.2000 02:00:00 and 36526.5 as twelve hours later.
        if (12 + 37 * block < count)
            tokens[12 + 37 * block] = block == 0 ? "36526" : "36526.5";
    }
    return tokens;
}

// A statistics-free reply with one head token replaced, for checking a single field.
wxArrayString ReplyWith(size_t index, const wxString& value)
{
    wxArrayString tokens = Reply(kHead);
    tokens[index] = value;
    return tokens;
}

std::vector<wxString> Items(wxChoice* choice)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        items.push_back(choice->GetString(i));
    return items;
}

std::vector<wxString> Values(const std::vector<wxTextCtrl*>& fields)
{
    std::vector<wxString> values;
    for (wxTextCtrl* field : fields)
        values.push_back(field->GetValue());
    return values;
}

// Delivers the event straight to the control's handler, so the dialog's bound handler runs
// synchronously; the event object is set for handlers that ask which control sent it.
void Click(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

// SetSelection alone raises no wxEVT_CHOICE, so the event is sent by hand to run the dialog's
// handler.
void Choose(wxChoice* choice, int item)
{
    choice->SetSelection(item);
    Click(choice, wxEVT_CHOICE);
}

// A loopback connection: the dialog writes on the client end, the test reads what
// reached the server end.
class Loopback
{
public:
    Loopback()
    {
        wxIPV4address local;
        local.Hostname("127.0.0.1");
        // Port 0 lets the system pick a free port; GetLocal then reads the one actually bound.
        local.Service(0);
        m_server = std::make_unique<wxSocketServer>(local, wxSOCKET_REUSEADDR);
        wxIPV4address bound;
        m_server->GetLocal(bound);
        client = new wxSocketClient(wxSOCKET_NONE);
        // Non-blocking connect; completion and Accept are polled together below.
        client->Connect(bound, false);
        WaitFor([&] {
            // Accept without waiting returns null until the connection is pending; the first peer
            // accepted is kept.
            if (m_peer == nullptr)
                m_peer = m_server->Accept(false);
            return m_peer != nullptr && client->WaitOnConnect(0, 0) && client->IsConnected();
        });
        // If no peer was accepted m_peer stays null and Connected() reports false, which each test
        // asserts before use.
        if (m_peer != nullptr)
            m_peer->SetFlags(wxSOCKET_NOWAIT);
    }
    ~Loopback()
    {
        // wxWidgets sockets are released with Destroy rather than delete.
        client->Destroy();
        if (m_peer != nullptr)
            m_peer->Destroy();
    }
    // Call Received only when this is true, since it reads through m_peer.
    bool Connected() const { return m_peer != nullptr && client->IsConnected(); }

    // What has arrived so far, read without blocking.
    std::string Received()
    {
        char buffer[4096];
        for (;;)
        {
            // Reads until a read returns nothing; everything is kept in m_received, so each call
            // returns all bytes since construction and callers take substr from a size they noted.
            m_peer->Read(buffer, sizeof buffer);
            if (m_peer->LastReadCount() == 0)
                break;
            m_received.append(buffer, m_peer->LastReadCount());
        }
        return m_received;
    }

    // Public so tests can hand it to a dialog as its socket and write on it themselves.
    wxSocketClient* client = nullptr;

private:
    std::unique_ptr<wxSocketServer> m_server;
    wxSocketBase* m_peer = nullptr;
    std::string m_received;
};

class WhoisDialogTest : public FrameTest
{
protected:
    // The frame is created on first use, so settings written earlier in a test are what its
    // language reads. The dialog gets the frame as parent, its language and chosen font, and the
    // frame's socket unless one is given.
    WhoisDialog& Open(const wxArrayString& tokens, bool ownProfile, wxSocketBase* socket = nullptr)
    {
        if (frame == nullptr)
            OpenFrame();
        auto* dialog = new WhoisDialog(frame, MainFrameProbe::Language(*frame), tokens, ownProfile,
                                       socket != nullptr ? socket : MainFrameProbe::Socket(*frame),
                                       MainFrameProbe::FontData(*frame).GetChosenFont());
        // Shown modelessly, not with ShowModal; the tests check IsModal() is false and that the
        // frame stays enabled.
        dialog->Show(true);
        return *dialog;
    }

    // Destroying is deferred to idle time; pump until the window is gone.
    static bool Gone(const wxWeakRef<WhoisDialog>& dialog)
    {
        // A weak reference turns null once the window is really destroyed.
        return WaitFor([&] { return dialog.get() == nullptr; }, 5000);
    }

private:
    // Last-played dates are local times; pin the zone for stable texts.
    const ScopedTimeZone m_zone{"UTC"};
};
} // namespace

TEST_F(WhoisDialogTest, OtherPlayersProfileShowsTheReplyReadOnly)
{
    // 85 tokens hold two whole blocks: block 1 runs from index 48 to 84.
    WhoisDialog& d = Open(Reply(85), false);
    EXPECT_TRUE(d.IsShown());
    EXPECT_FALSE(d.IsModal());
    // With no language configuration written, the built-in texts appear.
    EXPECT_EQ("Userinformation...", d.GetTitle());
    EXPECT_EQ("Alice", Probe::Name(d)->GetValue());
    EXPECT_EQ("On channel Selvane", Probe::Status(d)->GetValue());
    // %22 and %25 are decoded to a quote and a percent sign.
    EXPECT_EQ("al\"ice%@example.org", Probe::Email(d)->GetValue());
    EXPECT_EQ("12345", Probe::Icq(d)->GetValue());
    // The place loses both its tab and newline; the description below keeps its newline and loses
    // only the tab.
    EXPECT_EQ("Berlin", Probe::Place(d)->GetValue());
    EXPECT_EQ("31", Probe::Age(d)->GetValue());
    EXPECT_EQ("Hello\nworld", Probe::Description(d)->GetValue());
    // For someone else's profile the gender choice holds just the one item the token names.
    EXPECT_EQ(std::vector<wxString>{"F"}, Items(Probe::Gender(d)));
    EXPECT_EQ(0, Probe::Gender(d)->GetSelection());
    for (wxTextCtrl* field : {Probe::Name(d), Probe::Status(d), Probe::Email(d), Probe::Icq(d),
                              Probe::Place(d), Probe::Age(d), Probe::Description(d)})
        EXPECT_FALSE(field->IsEditable());
    // Another player's profile gets no Apply button; Close keeps wxID_CANCEL but reads "OK".
    EXPECT_EQ(nullptr, Probe::Apply(d));
    EXPECT_EQ(wxID_CANCEL, Probe::Close(d)->GetId());
    EXPECT_EQ("OK", Probe::Close(d)->GetLabel());

    // The first block, period All, is shown at once; only whole blocks are listed.
    EXPECT_EQ((std::vector<wxString>{"Calvornis", "?"}), Items(Probe::Game(d)));
    EXPECT_EQ((std::vector<wxString>{"All", "Week", "Month", "Previous Week", "Previous Month"}),
              Items(Probe::Period(d)));
    EXPECT_EQ(0, Probe::Game(d)->GetSelection());
    EXPECT_EQ(0, Probe::Period(d)->GetSelection());
    // Block 0's last-played token shown in the UTC zone the fixture pins.
    EXPECT_EQ("01.01.2000 02:00:00", Probe::LastPlayed(d)->GetValue());
    // Period 0 of block 0 shows tokens 13, 14, 15, 17 and 18; 16 and 19 never appear.
    EXPECT_EQ((std::vector<wxString>{"s13", "s14", "s15", "s17", "s18"}),
              Values(Probe::Statistics(d)));

    // Game 1, period 2 starts at 48 + 2 + 7 * 2 = 64.
    Choose(Probe::Game(d), 1);
    Choose(Probe::Period(d), 2);
    EXPECT_EQ("01.01.2000 14:00:00", Probe::LastPlayed(d)->GetValue());
    EXPECT_EQ((std::vector<wxString>{"s64", "s65", "s66", "s68", "s69"}),
              Values(Probe::Statistics(d)));

    Choose(Probe::Game(d), 0);
    // Game 0, period 4 starts at 11 + 2 + 7 * 4 = 41.
    Choose(Probe::Period(d), 4);
    EXPECT_EQ((std::vector<wxString>{"s41", "s42", "s43", "s45", "s46"}),
              Values(Probe::Statistics(d)));
}

TEST_F(WhoisDialogTest, StatusSentinelsAndGenderItems)
{
    const struct
    {
        const char* whereabouts;
        const char* shown;
    } statuses[] = {
        {"#Selvane", "On channel Selvane"},
        {"$Brennock 3", "In game Brennock 3"},
        {"", "Not logged"},
    };
    // A "#" prefix means a channel, "$" a game, and empty whereabouts mean not logged in.
    for (const auto& s : statuses)
        EXPECT_EQ(s.shown, Probe::Status(Open(ReplyWith(4, s.whereabouts), false))->GetValue());

    // Both of these values are expected to leave their fields empty.
    EXPECT_EQ("", Probe::Icq(Open(ReplyWith(6, "4294967295"), false))->GetValue());
    EXPECT_EQ("", Probe::Age(Open(ReplyWith(8, "255"), false))->GetValue());

    // Another player sees one item named by the token. Your own profile lists all three, mapping
    // tokens 0, 1 and 2 to items 1, 2 and 0.
    const struct
    {
        const char* token;
        bool own;
        std::vector<wxString> items;
        int selected;
    } genders[] = {
        {"0", false, {"M"}, 0},
        {"1", false, {"F"}, 0},
        {"2", false, {""}, 0},
        {"0", true, {"", "M", "F"}, 1},
        {"1", true, {"", "M", "F"}, 2},
        {"2", true, {"", "M", "F"}, 0},
    };
    for (const auto& g : genders)
    {
        WhoisDialog& d = Open(ReplyWith(9, g.token), g.own);
        SCOPED_TRACE(testing::Message() << g.token << (g.own ? " own" : " other"));
        EXPECT_EQ(g.items, Items(Probe::Gender(d)));
        EXPECT_EQ(g.selected, Probe::Gender(d)->GetSelection());
    }
}

TEST_F(WhoisDialogTest, TextsComeFromTheLanguageConfiguration)
{
    // Written before Open creates the frame, so its language picks these up; "<%0>" in the channel
    // text is replaced by the channel name.
    WriteSettings("[translations/profile]\nonchannel=Auf Kanal <%0>!\nfemale=W\n"
                  "[translations/menus/user]\nprofile=Profil\n[translations]\nok=Gut\n");
    WhoisDialog& d = Open(Reply(kHead), false);
    EXPECT_EQ("Profil", d.GetTitle());
    EXPECT_EQ("Auf Kanal Selvane!", Probe::Status(d)->GetValue());
    EXPECT_EQ(std::vector<wxString>{"W"}, Items(Probe::Gender(d)));
    EXPECT_EQ("Gut", Probe::Close(d)->GetLabel());
}

TEST_F(WhoisDialogTest, StatisticsFollowTheLengthOfTheReply)
{
    const struct
    {
        size_t tokens;
        unsigned games; // 0: statistics disabled
    } cases[] = {{46, 0}, {47, 1}, {84, 2}};
    // A block is listed once its final rank token is present: 46 tokens stop just short of index
    // 46, 47 reach it, and 84 reach index 83 of block 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tokens << " tokens");
        WhoisDialog& d = Open(Reply(c.tokens), false);
        const bool shown = c.games > 0;
        EXPECT_EQ(c.games, Probe::Game(d)->GetCount());
        // The period list is filled only when there are statistics.
        EXPECT_EQ(shown ? 5u : 0u, Probe::Period(d)->GetCount());
        for (wxWindow* control : {static_cast<wxWindow*>(Probe::Game(d)),
                                  static_cast<wxWindow*>(Probe::Period(d)),
                                  static_cast<wxWindow*>(Probe::LastPlayed(d))})
            EXPECT_EQ(shown, control->IsEnabled());
        for (wxTextCtrl* field : Probe::Statistics(d))
        {
            EXPECT_EQ(shown, field->IsEnabled());
            // Disabled statistics fields are also left empty.
            EXPECT_EQ(shown, !field->IsEmpty());
        }
        EXPECT_EQ(shown, !Probe::LastPlayed(d)->IsEmpty());
        // Each game and period shows its own tokens, named after their index in Reply().
        const struct
        {
            unsigned game;
            int period;
            const char* lastPlayed;
            std::vector<wxString> values;
        } blocks[] = {
            {0, 0, "01.01.2000 02:00:00", {"s13", "s14", "s15", "s17", "s18"}},
            {0, 1, "01.01.2000 02:00:00", {"s20", "s21", "s22", "s24", "s25"}},
            {0, 2, "01.01.2000 02:00:00", {"s27", "s28", "s29", "s31", "s32"}},
            {0, 3, "01.01.2000 02:00:00", {"s34", "s35", "s36", "s38", "s39"}},
            {0, 4, "01.01.2000 02:00:00", {"s41", "s42", "s43", "s45", "s46"}},
            {1, 0, "01.01.2000 14:00:00", {"s50", "s51", "s52", "s54", "s55"}},
            {1, 1, "01.01.2000 14:00:00", {"s57", "s58", "s59", "s61", "s62"}},
            {1, 2, "01.01.2000 14:00:00", {"s64", "s65", "s66", "s68", "s69"}},
            {1, 3, "01.01.2000 14:00:00", {"s71", "s72", "s73", "s75", "s76"}},
            {1, 4, "01.01.2000 14:00:00", {"s78", "s79", "s80", "s82", "s83"}},
        };
        for (const auto& b : blocks)
        {
            // Games the reply does not hold are not in the choice, so they are skipped.
            if (b.game >= c.games)
                continue;
            SCOPED_TRACE(testing::Message() << "game " << b.game << ", period " << b.period);
            Choose(Probe::Game(d), b.game);
            Choose(Probe::Period(d), b.period);
            EXPECT_EQ(b.values, Values(Probe::Statistics(d)));
            EXPECT_EQ(b.lastPlayed, Probe::LastPlayed(d)->GetValue());
        }
        // The gender choice runs the statistics handler too; it keeps the shown block.
        const std::vector<wxString> before = Values(Probe::Statistics(d));
        // Someone else's profile has one gender item, so index 0 is always valid here.
        Choose(Probe::Gender(d), 0);
        EXPECT_EQ(before, Values(Probe::Statistics(d)));
    }

    // An empty reply still builds the window, with the defaults shown.
    WhoisDialog& empty = Open(wxArrayString(), false);
    EXPECT_EQ("", Probe::Name(empty)->GetValue());
    EXPECT_EQ("Not logged", Probe::Status(empty)->GetValue());
    EXPECT_EQ(std::vector<wxString>{""}, Items(Probe::Gender(empty)));
}

TEST_F(WhoisDialogTest, OwnProfileIsEditableWithCancelAndApply)
{
    WhoisDialog& d = Open(Reply(kHead), true);
    // Name and status stay read-only even in your own profile.
    EXPECT_FALSE(Probe::Name(d)->IsEditable());
    EXPECT_FALSE(Probe::Status(d)->IsEditable());
    for (wxTextCtrl* field :
         {Probe::Email(d), Probe::Icq(d), Probe::Place(d), Probe::Age(d), Probe::Description(d)})
        EXPECT_TRUE(field->IsEditable());
    // Asserted, not expected, since the lines below dereference the button.
    ASSERT_NE(nullptr, Probe::Apply(d));
    EXPECT_EQ(wxID_OK, Probe::Apply(d)->GetId());
    EXPECT_EQ("Apply", Probe::Apply(d)->GetLabel());
    // The close button reads "Cancel" on your own profile.
    EXPECT_EQ("Cancel", Probe::Close(d)->GetLabel());
    EXPECT_EQ(Probe::Apply(d), d.GetDefaultItem());
    // Focus moves after the window is shown, so it is polled.
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Probe::Apply(d); }, 2000));

    // Typing stops at 255 characters, wherever it happens.
    wxTextCtrl* description = Probe::Description(d);
    description->Clear();
    const wxString full = wxString('x', 250) + "abcde";
    // 258 characters are written; the three beyond 255 ("fgh") are dropped afterwards, hence the
    // polling.
    description->WriteText(wxString('x', 250) + "abcdefgh");
    EXPECT_TRUE(WaitFor([&] { return description->GetValue() == full; }, 2000))
        << description->GetValue().length();
    description->SetInsertionPoint(0);
    // Inserting at the start of a full field drops the insertion, not the tail.
    description->WriteText("y");
    EXPECT_TRUE(WaitFor([&] { return description->GetValue() == full; }, 2000))
        << description->GetValue().Left(5);
}

TEST_F(WhoisDialogTest, InsertionsIntoAFullDescriptionNeverChangeTheTextThatWasThere)
{
    WhoisDialog& d = Open(Reply(kHead), true);
    wxTextCtrl* description = Probe::Description(d);
    description->Clear();
    wxString text;
    // 255 letters cycling a to z, exactly the limit.
    for (int i = 0; i < 255; ++i)
        text += wxUniChar('a' + i % 26);
    description->WriteText(text);

    // Several insertions in the middle before the event loop runs again, as when the
    // user types fast while chat lines arrive.
    for (long at : {100L, 40L, 200L})
    {
        description->SetInsertionPoint(at);
        // Three insertions queue up before any trimming runs; each must be undone without shifting
        // the text around it.
        description->WriteText("XYZ");
    }
    // Asserted so the comparison below sees the trimmed text.
    ASSERT_TRUE(WaitForQueuedWork());
    EXPECT_EQ(text, description->GetValue());

    // With room for two, an insertion keeps its first two characters and nothing else:
    // characters, though each of these takes two bytes.
    description->Remove(10, 12);
    text.erase(10, 2);
    description->SetInsertionPoint(50);
    const wxString umlauts = wxString::FromUTF8("\u00c4\u00d6\u00dc");
    // Only "ÄÖ" should survive, counted as characters, not UTF-8 bytes.
    description->WriteText(umlauts);
    description->SetInsertionPoint(0);
    // Written once the field is full again, so this "Q" must be dropped too.
    description->WriteText("Q");
    ASSERT_TRUE(WaitForQueuedWork());
    EXPECT_EQ(text.Left(50) + umlauts.Left(2) + text.Mid(50), description->GetValue());
}

TEST_F(WhoisDialogTest, LongReceivedDescriptionIsKeptButCannotGrow)
{
    // 300 characters from the lobby exceed the limit but are shown whole.
    WhoisDialog& d = Open(ReplyWith(10, wxString('x', 300)), true);
    wxTextCtrl* description = Probe::Description(d);
    EXPECT_EQ(300u, description->GetValue().length());
    // Deleting still works on an overlong description.
    description->Remove(0, 1);
    EXPECT_EQ(299u, description->GetValue().length());
    description->SetInsertionPointEnd();
    // Still above 255 after the deletion, so any growth is undone.
    description->WriteText("y");
    ASSERT_TRUE(WaitForQueuedWork());
    EXPECT_EQ(299u, description->GetValue().length());
}

TEST_F(WhoisDialogTest, ApplySendsTheFieldsAsTheLobbyReadsThemAndCloses)
{
    Loopback lobby;
    ASSERT_TRUE(lobby.Connected());
    // Never connected; used for the row that must send nothing.
    wxSocketClient unconnected(wxSOCKET_NONE);
    const struct
    {
        const char* name;
        bool connected;
        std::function<void(WhoisDialog&)> edit;
        const char* emailShown; // until the window goes, the fields show what was sent
        const char* placeShown;
        std::string sent;       // with its NUL; "" for nothing
    } rows[] = {
        {"every field edited", true,
         [](WhoisDialog& d) {
             // ChangeValue works although the field is read-only; the sent name shows the field's
             // value is what goes out.
             Probe::Name(d)->ChangeValue("Bob");
             // The quote and percent sign go out escaped as %22 and %25, and the field shows the
             // escaped text too.
             Probe::Email(d)->SetValue("bob\"x%");
             // An empty ICQ number is sent as "-1".
             Probe::Icq(d)->SetValue("");
             // The tab is stripped from the place, both in what is sent and in the field.
             Probe::Place(d)->SetValue("Ber\tlin");
             // The age goes out as two digits, "05".
             Probe::Age(d)->SetValue("5");
             // Item 1 (M) is sent as gender "0"; the fields follow the order name, email, ICQ,
             // place, age, gender, description.
             Probe::Gender(d)->SetSelection(1);
             // The description keeps its newline and loses its tab.
             Probe::Description(d)->SetValue("hi\n\tthere");
         },
         "bob%22x%25", "Berlin",
         std::string("/update \"Bob\" \"bob%22x%25\" \"-1\" \"Berlin\" \"05\" \"0\" \"hi\nthere\"") + '\0'},
        // What the code page cannot hold goes out as "?".
        {"text outside the code page", true,
         [](WhoisDialog& d) { Probe::Description(d)->SetValue(L"\u0142\u00e9"); },
         "al%22ice%25@example.org", "Berlin",
         std::string("/update \"Alice\" \"al%22ice%25@example.org\" \"12345\" \"Berlin\" \"31\" \"1\" "
                     "\"?\xE9\"") +
             '\0'},
        // Not connected: nothing is even prepared for sending.
        {"not connected", false, [](WhoisDialog& d) { Probe::Email(d)->SetValue("a\"b"); }, "a\"b",
         "Berlin", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Noted so each row compares only the bytes its own dialog sent.
        const size_t before = lobby.Received().size();
        WhoisDialog& d = Open(Reply(kHead), true, row.connected ? lobby.client : &unconnected);
        row.edit(d);
        // Taken before clicking, since the dialog may be destroyed by the time it is checked.
        wxWeakRef<WhoisDialog> ref(&d);

        Click(Probe::Apply(d), wxEVT_BUTTON);
        // Destruction is deferred, so the window is still there right after Apply.
        ASSERT_TRUE(ref.get() != nullptr);
        EXPECT_EQ(row.emailShown, Probe::Email(d)->GetValue().utf8_string());
        EXPECT_EQ(row.placeShown, Probe::Place(d)->GetValue().utf8_string());
        EXPECT_TRUE(Gone(ref));
        // When nothing should be sent there is nothing to wait for; the exact comparison below
        // then requires nothing at all.
        if (!row.sent.empty())
        {
            EXPECT_TRUE(WaitFor([&] { return lobby.Received().size() >= before + row.sent.size(); }));
        }
        EXPECT_EQ(row.sent, lobby.Received().substr(before));
    }
}

TEST_F(WhoisDialogTest, EveryWayOfClosingDestroysWithoutSending)
{
    Loopback lobby;
    ASSERT_TRUE(lobby.Connected());
    // Close button, Close(), and Escape through the char hook.
    const std::function<void(WhoisDialog&)> closers[] = {
        [](WhoisDialog& d) { Click(Probe::Close(d), wxEVT_BUTTON); },
        [](WhoisDialog& d) { d.Close(); },
        [](WhoisDialog& d) {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&d);
            d.GetEventHandler()->ProcessEvent(escape);
        },
    };
    for (bool own : {false, true})
        for (const auto& close : closers)
        {
            // 48 tokens hold exactly one whole block, so statistics controls exist too.
            WhoisDialog& d = Open(Reply(48), own, lobby.client);
            wxWeakRef<WhoisDialog> ref(&d);
            close(d);
            EXPECT_TRUE(Gone(ref));
        }
    // Whatever a closing window wrote is on the connection ahead of this.
    const std::string marker = "marker";
    // TCP keeps order on one connection, so bytes from any dialog would arrive ahead of the
    // marker.
    lobby.client->Write(marker.data(), marker.size());
    ASSERT_TRUE(WaitFor([&] { return wxString(lobby.Received()).EndsWith(marker); }, 5000));
    // Exact equality proves nothing else was written.
    EXPECT_EQ(marker, lobby.Received());
}

TEST_F(WhoisDialogTest, TwoRepliesOpenTwoWindows)
{
    WhoisDialog& first = Open(Reply(kHead), false);
    WhoisDialog& second = Open(Reply(kHead), false);
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(first.IsShown());
    EXPECT_TRUE(second.IsShown());
    wxWeakRef<WhoisDialog> firstRef(&first);
    // Closing one profile window must not touch the other.
    Click(Probe::Close(first), wxEVT_BUTTON);
    EXPECT_TRUE(Gone(firstRef));
    EXPECT_TRUE(second.IsShown());
    // The main window stays usable beside it.
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(WhoisDialogTest, SizesFollowTheCharacterHeight)
{
    // Opened here because the frame's font is set before the first Open.
    OpenFrame();
    const struct
    {
        int charHeight;
        int width, ageWidth, narrowWidth, descriptionHeight; // narrow: gender and statistics
    } rows[] = {{16, 356, 32, 48, 64}, {20, 432, 40, 60, 80}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "characters " << row.charHeight << " pixels high");
        // The chat font at the first size whose characters are that high.
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        wxWindow sample(frame, wxID_ANY);
        // Steps from 4 to 40 points in tenths, stopping at the first size with the wanted height.
        for (int tenths = 40; tenths <= 400; ++tenths)
        {
            font.SetFractionalPointSize(tenths / 10.0);
            sample.SetFont(font);
            if (sample.GetCharHeight() == row.charHeight)
                break;
        }
        // If no size matched, the loop ended at 40 points, so this fails with its own message.
        ASSERT_EQ(row.charHeight, sample.GetCharHeight()) << "no font size gives that height";
        MainFrameProbe::ChatFontData(*frame).SetChosenFont(font);

        WhoisDialog& d = Open(Reply(48), true);
        // Checked first so the size expectations below rest on the wanted character height.
        ASSERT_EQ(row.charHeight, d.GetCharHeight());
        EXPECT_EQ(row.width, d.GetSize().GetWidth());
        EXPECT_EQ(row.ageWidth, Probe::Age(d)->GetSize().GetWidth());
        EXPECT_EQ(row.narrowWidth, Probe::Gender(d)->GetSize().GetWidth());
        for (wxTextCtrl* field : Probe::Statistics(d))
            EXPECT_EQ(row.narrowWidth, field->GetSize().GetWidth());
        EXPECT_EQ(row.descriptionHeight, Probe::Description(d)->GetSize().GetHeight());
        // Shown, the window grows to what its layout needs: no row is squeezed.
        const auto unsqueezed = [&] {
            // The window counts as unsqueezed when the client area is at least the sizer's minimum
            // height and the ICQ field is not smaller than its best height.
            return d.GetClientSize().GetHeight() >= d.GetSizer()->GetMinSize().GetHeight() &&
                   Probe::Icq(d)->GetSize().GetHeight() >= Probe::Icq(d)->GetBestSize().GetHeight();
        };
        // Growth happens after showing, so it is polled.
        EXPECT_TRUE(WaitFor(unsqueezed, 5000))
            << "client height " << d.GetClientSize().GetHeight() << ", layout needs "
            << d.GetSizer()->GetMinSize().GetHeight() << "; ICQ field " << Probe::Icq(d)->GetSize().GetHeight()
            << " of " << Probe::Icq(d)->GetBestSize().GetHeight();
        // Destroyed before the next row sets a different font.
        d.Destroy();
    }
}
