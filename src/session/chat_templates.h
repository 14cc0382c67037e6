// The chat lines of the lobby session as data: each line's language key and the
// built-in English text used while the language configuration lacks that key.
#pragma once

#include <wx/string.h>

class wxConfigBase;

enum class ChatLine
{
    Message,
    WhisperMessage,
    WhisperMessageTo,
    BeepMessage,
    BeepMessageTo,
    UserEnterChannel,
    UserEnterOstranet,
    UserJoinedGame,
    UserSwitchedChannel,
    // Another user leaving, and the user's own logout.
    UserLeftOstranet,
    // The user's own name when the connection drops: the same key, but its built-in
    // text has the blank before the second colour code.
    UserLeftOstranetOnConnectionLoss,
    YourselfJoinedChannel,
    AdminMessage,
    IgnoreUser,
    UnignoreUser,
    ErrorUserNotLoggedIn,
    ErrorUserDoesntExist,
    ErrorInvalidChannelName,
    ErrorInvalidGameName,
    ErrorGameNotAvailable,
    ErrorMessageTooLong,
    ErrorOther,
    ErrorDoubleLogin,
};

struct ChatTemplate
{
    const char* key;
    // Empty where the line has no built-in text: it is shown only from a language file.
    const char* fallback;
};

const ChatTemplate& ChatTemplateOf(ChatLine line);

// The line's template as the language configuration gives it, else the built-in one.
wxString ReadChatTemplate(const wxConfigBase& language, ChatLine line);
