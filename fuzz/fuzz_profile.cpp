// The whois reply's token list, of any length and content, through everything the
// profile window computes from it.
#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"
#include "profile/whois_tokens.h"
#include "session/server_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxArrayString raw = SplitServerLine(FromLobbyBytes(reinterpret_cast<const char*>(data), size));
    const wxArrayString tokens = DecodeProfileTokens(raw);
    ProfileStatusText(TokenAt(tokens, 2), "On channel <%0>", "In game <%0>", "Not logged");
    IcqFieldText(TokenAt(tokens, 6));
    AgeFieldText(TokenAt(tokens, 8));
    GenderFromToken(TokenAt(tokens, 9));
    const size_t blocks = StatisticsBlockCount(tokens.size());
    for (size_t game = 0; game < blocks; ++game)
    {
        for (size_t period = 0; period < 5; ++period)
        {
            const StatisticsIndices at = StatisticsTokenIndices(game, period);
            if (at.rank >= tokens.size() || at.lastPlayed >= tokens.size())
                __builtin_trap(); // a counted block must hold every token it shows
        }
        FormatLastPlayed(TokenAt(tokens, StatisticsTokenIndices(game, 0).lastPlayed));
    }
    BuildUpdateCommand(TokenAt(tokens, 1), PrepareUpdateText(TokenAt(tokens, 5), false),
                       TokenAt(tokens, 6), PrepareUpdateText(TokenAt(tokens, 7), false),
                       TokenAt(tokens, 8), GenderFromToken(TokenAt(tokens, 9)),
                       PrepareUpdateText(TokenAt(tokens, 10), true));
    return 0;
}
