// The inflated login reply: every length field may point anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/login_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const LoginReply reply = DecodeLoginReply(content);
    for (size_t i = 0; i < reply.games.size(); ++i)
    {
        // Ids may repeat: the first game with an id names it.
        const GameEntry& game = reply.games[i];
        const GameEntry* first = &game;
        for (size_t j = 0; j < i; ++j)
            if (reply.games[j].id == game.id)
            {
                first = &reply.games[j];
                break;
            }
        if (LookUpGameName(reply.games, wxString::Format("%d", game.id)) != first->name)
            __builtin_trap();
    }
    return 0;
}
