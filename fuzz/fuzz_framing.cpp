// Received bytes → messages → login reply or server line, with the input arriving in
// pieces the fuzzer chooses, as TCP may deliver it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "session/framing.h"
#include "session/login_reply.h"
#include "session/server_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the piece size (1..64 bytes, or all at once).
    const size_t piece = data[0] == 0 ? size : (data[0] % 64) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    std::string pending;
    std::vector<ReceivedMessage> messages;
    for (size_t offset = 0; offset < length; offset += piece)
    {
        const size_t count = std::min(piece, length - offset);
        CutMessages(pending, bytes + offset, count, messages);
    }
    for (const ReceivedMessage& message : messages)
    {
        if (message.kind == ReceivedMessage::ServerLine)
        {
            const wxArrayString args = SplitServerLine(FromLobbyBytes(message.bytes));
            if (args.empty())
                __builtin_trap(); // the dispatcher relies on argument 0 existing
        }
        else
        {
            const LoginReply reply = ParseLoginReply(message.bytes);
            LookUpGameName(reply.games, "1");
        }
    }
    return 0;
}
