/*
 * Covers the pure rules behind handling server lines: mapping a command word to a ServerCommand,
 * reading and joining arguments, stripping breaks, spotting slaps, deciding on attention, building
 * error reports, detecting a rename of the own name, and reading chat line templates. Most tests
 * are table driven: each row feeds one input to a function and states the result it expects. The
 * row's input is streamed into the failure message to name the failing case.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "session/chat_templates.h"
#include "session/dispatch_rules.h"
#include "support/test_support.h"

TEST(ServerCommand, WordsMatchExactlyAndUnknownWordsFallThrough)
{
    // Pairs a command word with the ServerCommand that CommandOf must give; several words may
    // share one command, as the three play words do.
    const struct
    {
        const char* word;
        ServerCommand command;
    } cases[] = {
        {"/send", ServerCommand::Send},
        {"/msg", ServerCommand::Whisper},
        {"/msgc", ServerCommand::WhisperConfirmed},
        {"/beep", ServerCommand::Beep},
        {"/beepc", ServerCommand::BeepConfirmed},
        {"$user", ServerCommand::UserPresent},
        {"/$user", ServerCommand::UserEnters},
        {"/&user", ServerCommand::UserLeaves},
        {"$channel", ServerCommand::ChannelAdded},
        {"/$channel", ServerCommand::ChannelAdded},
        {"/&channel", ServerCommand::ChannelRemoved},
        {"/join", ServerCommand::Joined},
        {"$play", ServerCommand::GameEvent},
        {"/$play", ServerCommand::GameEvent},
        {"/&play", ServerCommand::GameEvent},
        {"/whois", ServerCommand::Whois},
        {"/error", ServerCommand::Error},
        {"/admin", ServerCommand::Admin},
        {"/syncstats", ServerCommand::SyncStats},
        {"/nop", ServerCommand::DoubleLogin},
        {"/info", ServerCommand::Info},
        // Near misses: case, prefixes and the bare words without their sigil.
        {"/SEND", ServerCommand::Unknown},
        {"/sen", ServerCommand::Unknown},
        {"/sendx", ServerCommand::Unknown},
        {"user", ServerCommand::Unknown},
        {"/user", ServerCommand::Unknown},
        {"$&user", ServerCommand::Unknown},
        {"&channel", ServerCommand::Unknown},
        {"/bogus", ServerCommand::Unknown},
        {"", ServerCommand::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.command, CommandOf(c.word)) << c.word;
}

TEST(DispatchRules, ArgumentsBeyondTheLineReadEmptyAndJoinEndsEachWithABlank)
{
    // Index 0 is the command word itself and index 2 an empty argument, which the join below must
    // keep.
    const wxArrayString args = Strings({"/admin", "a", "", "b"});
    EXPECT_EQ("a", Argument(args, 1));
    // Indices at or past the count (4 here) read as empty instead of failing.
    EXPECT_EQ("", Argument(args, 4));
    EXPECT_EQ("", Argument(args, 100));
    // From index 1, each argument is followed by one blank: "a " + " " + "b " gives "a  b ".
    EXPECT_EQ("a  b ", JoinArguments(args, 1));
    EXPECT_EQ("", JoinArguments(args, 4));
    // With nothing after the command word the join is empty, with no trailing blank.
    EXPECT_EQ("", JoinArguments(Strings({"/admin"}), 1));
}

TEST(DispatchRules, LineFeedsAndTabsAreRemovedButCarriageReturnsStay)
{
    // Both tabs and the \n of the \r\n pair are removed; the \r and every other character stay.
    EXPECT_EQ("abc\rd", WithoutLineBreaks("a\nb\t\tc\r\nd\t"));
}

TEST(DispatchRules, ASlapNeedsBothFixedPartsInAnyOrder)
{
    const wxString head = "<0xFF0000FF>slaps <0xFF2153E8>";
    const wxString with = "<0xFF0000FF> with ";
    EXPECT_TRUE(IsSlap(head + "bob" + with + "a trout"));
    // The two fixed coloured parts may appear anywhere in the text and in either order.
    EXPECT_TRUE(IsSlap("look: " + with + "x" + head));
    // Without the coloured " with " part, the plain word is not enough.
    EXPECT_FALSE(IsSlap(head + "bob with a trout"));
    EXPECT_FALSE(IsSlap("slaps bob" + with + "a trout"));
    // Case matters: the sender's client writes the codes in upper case.
    EXPECT_FALSE(IsSlap("<0xff0000ff>slaps <0xff2153e8>bob" + with));
    EXPECT_FALSE(IsSlap(""));
}

TEST(DispatchRules, OnlyAPrivateWhisperToAnIconizedWindowWantsAttention)
{
    // Any target not starting with # or $ counts as private, including an empty one and one with #
    // further in.
    EXPECT_TRUE(WhisperWantsAttention(true, "me"));
    EXPECT_TRUE(WhisperWantsAttention(true, ""));
    EXPECT_TRUE(WhisperWantsAttention(true, "a#b"));
    EXPECT_FALSE(WhisperWantsAttention(true, "#channel"));
    EXPECT_FALSE(WhisperWantsAttention(true, "$game"));
    // A window that is not iconized never wants attention, whatever the target.
    EXPECT_FALSE(WhisperWantsAttention(false, "me"));
}

TEST(DispatchRules, ErrorCodesPickTheirLineAndOtherCodesJoinEveryArgument)
{
    const struct
    {
        std::vector<const char*> words;
        ChatLine line;
        const char* value;
        bool fillTwice;
    } cases[] = {
        {{"/error", "notLoggedIn", "bob", "x"}, ChatLine::ErrorUserNotLoggedIn, "bob", false},
        {{"/error", "notExist", "bob"}, ChatLine::ErrorUserDoesntExist, "bob", false},
        {{"/error", "notExist"}, ChatLine::ErrorUserDoesntExist, "", false},
        {{"/error", "invalidChannelName", "#x"}, ChatLine::ErrorInvalidChannelName, "#x", false},
        {{"/error", "invalidGameName", "g"}, ChatLine::ErrorInvalidGameName, "g", false},
        {{"/error", "notAvailable", "g"}, ChatLine::ErrorGameNotAvailable, "g", false},
        // The too-long message names nobody, even when the server adds a subject.
        {{"/error", "Message", "bob"}, ChatLine::ErrorMessageTooLong, "", false},
        {{"/error", "message", "bob"}, ChatLine::ErrorOther, "message bob ", true},
        {{"/error", "Server", "is", "<%T>"}, ChatLine::ErrorOther, "Server is <%T> ", true},
        {{"/error"}, ChatLine::ErrorOther, "", true},
        {{"/error", ""}, ChatLine::ErrorOther, " ", true},
    };
    // Known codes take the third word as the value, or empty when it is absent, and ignore further
    // words such as "x". Any other code gives ErrorOther with fillTwice set and every word after
    // /error, each followed by a blank: an empty word gives " ".
    for (const auto& c : cases)
    {
        const wxArrayString args = Strings(c.words);
        // Codes match by exact case: "Message" picks the too-long line while "message" falls
        // through to ErrorOther.
        const ErrorReport report = ErrorReportFor(args);
        const wxString label = wxJoin(args, ' ');
        EXPECT_EQ(c.line, report.line) << label;
        EXPECT_EQ(wxString(c.value), report.value) << label;
        EXPECT_EQ(c.fillTwice, report.fillTwice) << label;
    }
}

TEST(DispatchRules, OnlyTheExactRenameAnnouncementForTheOwnNameRenames)
{
    const wxString own = "bob";
    // The announcement must be exactly eight words: /admin, "User", the own name plus "'s", "is
    // now known as", then the new name.
    const wxArrayString rename =
        Strings({"/admin", "User", "bob's", "is", "now", "known", "as", "robert"});
    EXPECT_EQ(wxString("robert"), AnnouncedNewOwnName(rename, own).value_or("none"));

    // Each row breaks one part: letter case, the possessive, another user, an extra or missing
    // word, or a changed fixed word.
    const std::vector<std::vector<const char*>> nearMisses = {
        {"/admin", "user", "bob's", "is", "now", "known", "as", "robert"},
        {"/admin", "User", "Bob's", "is", "now", "known", "as", "robert"},
        {"/admin", "User", "bob", "is", "now", "known", "as", "robert"},
        {"/admin", "User", "carl's", "is", "now", "known", "as", "robert"},
        {"/admin", "User", "bob's", "is", "now", "known", "as", "robert", "today"},
        {"/admin", "User", "bob's", "is", "now", "known", "as"},
        {"/admin", "User", "bob's", "is", "now", "known"},
        {"/admin", "User", "bob's", "was", "now", "known", "as", "robert"},
        {"/admin", "User", "bob's", "is", "now", "known", "by", "robert"},
    };
    for (const auto& words : nearMisses)
    {
        const wxArrayString args = Strings(words);
        EXPECT_FALSE(AnnouncedNewOwnName(args, own)) << wxJoin(args, ' ');
    }
}

TEST(ChatTemplates, EveryLineHasItsOwnKeyExceptTheTwoDefaultsOfTheLeftLine)
{
    std::set<std::string> keys;
    // Visits every ChatLine from 0 up to and including ErrorDoubleLogin, so the enum values are
    // taken to run without gaps from zero.
    for (int i = 0; i <= static_cast<int>(ChatLine::ErrorDoubleLogin); ++i)
    {
        const ChatTemplate& templ = ChatTemplateOf(static_cast<ChatLine>(i));
        EXPECT_TRUE(wxString(templ.key).StartsWith("translations/channel/")) << templ.key;
        keys.insert(templ.key);
    }
    // The loop sees ErrorDoubleLogin + 1 lines, so a set one smaller means exactly one pair shares
    // a key; the next lines pin that pair to the two left lines.
    EXPECT_EQ(static_cast<size_t>(ChatLine::ErrorDoubleLogin), keys.size());

    const ChatTemplate& left = ChatTemplateOf(ChatLine::UserLeftOstranet);
    const ChatTemplate& lost = ChatTemplateOf(ChatLine::UserLeftOstranetOnConnectionLoss);
    EXPECT_STREQ(left.key, lost.key);
    EXPECT_STRNE(left.fallback, lost.fallback);
}

TEST(ChatTemplates, TheLanguageConfigurationOverridesTheBuiltInText)
{
    // The section headers make the keys translations/channel/message and
    // translations/channel/events/beepmessageto, so templates sit at different depths.
    wxStringInputStream in("[translations/channel]\nmessage=<%0> says <%1>\n"
                           "[translations/channel/events]\nbeepmessageto=beeped <%0>\n");
    const wxFileConfig language(in);
    EXPECT_EQ("<%0> says <%1>", ReadChatTemplate(language, ChatLine::Message));
    EXPECT_EQ("beeped <%0>", ReadChatTemplate(language, ChatLine::BeepMessageTo));
    // A key absent from the language file falls back to the built-in text.
    EXPECT_EQ("<0xFF0000FF>Message too long",
              ReadChatTemplate(language, ChatLine::ErrorMessageTooLong));

    wxStringInputStream empty("");
    const wxFileConfig none(empty);
    // With an empty configuration the BeepMessageTo line reads as empty text.
    EXPECT_EQ("", ReadChatTemplate(none, ChatLine::BeepMessageTo));
}
