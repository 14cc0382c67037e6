/*
 * Keeps one row per ChatLine that pairs the language key with the built-in text, and answers both
 * lookups from that table. ChatTemplateOf scans the rows in order and returns a reference into the
 * static table, which stays valid for the whole program. ReadChatTemplate then asks the language
 * configuration for that row's key and falls back to the built-in text. In the texts, <%0> to <%3>
 * take the values that the dispatcher passes to ShowLine, in that order.
 */
#include "session/chat_templates.h"

#include <iterator>

#include <wx/confbase.h>

namespace
{
// Keeping the line next to its template lets the table be written in any order, because lookup
// goes by the line and not by position.
struct Row
{
    ChatLine line;
    ChatTemplate templ;
};

// The event lines share their colours: grey-gold text with the names in light yellow.
const Row kRows[] = {
    {ChatLine::Message, {"translations/channel/message", "<%0>: <%1>"}},
    {ChatLine::WhisperMessage,
     {"translations/channel/whispermessage", "<0xFFFFFFFF>[<%1> (<%0>)]: <%3>"}},
    {ChatLine::WhisperMessageTo,
     {"translations/channel/whispermessageto", "<0xFFFFFFFF>->[<%0>]: <%1>"}},
    {ChatLine::BeepMessage,
     {"translations/channel/events/beepmessage",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%1><0xA050FFFF> (<%0>) beeps you"}},
    {ChatLine::BeepMessageTo, {"translations/channel/events/beepmessageto", ""}},
    {ChatLine::UserEnterChannel,
     {"translations/channel/events/userenterchannel",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> (<%1>) (comming from: <%2>) enter "
      "channel"}},
    {ChatLine::UserEnterOstranet,
     {"translations/channel/events/userenterostranet",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> (<%1>) enter channel"}},
    {ChatLine::UserJoinedGame,
     {"translations/channel/events/userjoinedgame",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> has left channel and joined "
      "<0xFF80FFFF>'<%1>'<0xA050FFFF> game"}},
    {ChatLine::UserSwitchedChannel,
     {"translations/channel/events/userswitchedchannel",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> has left channel and joined "
      "<0xFF80FFFF>'<%1>'<0xA050FFFF> channel"}},
    {ChatLine::UserLeftOstranet,
     {"translations/channel/events/userleftostranet",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> left channel"}},
    {ChatLine::UserLeftOstranetOnConnectionLoss,
     {"translations/channel/events/userleftostranet",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0> <0xA050FFFF>left channel"}},
    {ChatLine::YourselfJoinedChannel,
     {"translations/channel/events/yourselfjoinedchannel",
      "<0xA050FFFF>[<%T>] <0xFF80FFFF><%0><0xA050FFFF> enter channel"}},
    {ChatLine::AdminMessage,
     {"translations/channel/events/adminmessage", "<0xFF00FFFF>[Admin]: <%0>"}},
    {ChatLine::IgnoreUser,
     {"translations/channel/events/ignoreuser",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> is now on your Ignore List"}},
    {ChatLine::UnignoreUser,
     {"translations/channel/events/unignoreuser",
      "<0xA050FFFF>[<%T>] User <0xFF80FFFF><%0><0xA050FFFF> has been removed from your Ignore "
      "List"}},
    {ChatLine::ErrorUserNotLoggedIn,
     {"translations/channel/errors/usernotloggedin", "<0xFF0000FF>Error for <%0> (not logged in)"}},
    {ChatLine::ErrorUserDoesntExist,
     {"translations/channel/errors/userdoesntexist",
      "<0xFF0000FF>Error for <%0> (does not exist)"}},
    {ChatLine::ErrorInvalidChannelName,
     {"translations/channel/errors/invalidchannelname",
      "<0xFF0000FF>Error for <%0> (invalid channel name)"}},
    {ChatLine::ErrorInvalidGameName,
     {"translations/channel/errors/invalidgamename", "<0xFF0000FF>Invalid game name <%0>"}},
    {ChatLine::ErrorGameNotAvailable,
     {"translations/channel/errors/gamenotavailable",
      "<0xFF0000FF>Error for <%0> (not available)"}},
    {ChatLine::ErrorMessageTooLong,
     {"translations/channel/errors/messagetoolong", "<0xFF0000FF>Message too long"}},
    {ChatLine::ErrorOther, {"translations/channel/errors/other", "<0xFF0000FF><%0>"}},
    {ChatLine::ErrorDoubleLogin,
     {"translations/channel/errors/doublelogin",
      "<0xFF0000FF>Somebody tried to log in with your name"}},
};

// This compares counts only, with ErrorDoubleLogin taken as the last enumerator: a line added
// before it without a row stops the build, and the check holds only while ErrorDoubleLogin stays
// last.
static_assert(std::size(kRows) == static_cast<size_t>(ChatLine::ErrorDoubleLogin) + 1,
              "one row per chat line");
} // namespace

// A linear search in which the first matching row wins. Example: for WhisperMessage the dispatcher
// passes arguments 1 to 4 of the server line, so <%1> is the sender, <%0> the first argument and
// <%3> the text, while the destination, given as <%2>, is not in the built-in text.
const ChatTemplate& ChatTemplateOf(ChatLine line)
{
    for (const Row& row : kRows)
        if (row.line == line)
            return row.templ;
    return kRows[0].templ; // unreachable: every line has its row

}

wxString ReadChatTemplate(const wxConfigBase& language, ChatLine line)
{
    const ChatTemplate& templ = ChatTemplateOf(line);
    // Read returns the fallback only when the key is absent; a key that is present with empty text
    // gives the empty template. UserLeftOstranet and its connection-loss line share a key, so a
    // language file sets both to the same text.
    return language.Read(templ.key, wxString(templ.fallback));
}
