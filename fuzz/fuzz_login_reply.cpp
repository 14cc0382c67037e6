// The inflated login reply: every length field may point anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/login_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const LoginReply reply = DecodeLoginReply(content);
    for (const GameEntry& game : reply.games)
        LookUpGameName(reply.games, wxString::Format("%d", game.id));
    return 0;
}
