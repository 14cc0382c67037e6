// The lobby fixture plus what the tests of the session commands look at: the commands
// the client sent, the chat view and the settings in memory.
#pragma once

#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/textctrl.h>

#include "lobby_fixture.h"

class SessionTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        lobby.AcceptAll();
    }

    // What the client sent since the last call: a marker sent behind it tells when all
    // of it has arrived.
    std::vector<std::string> NewCommands()
    {
        const std::string marker = "/marker " + std::to_string(++m_markers);
        frame->SendCommand(marker);
        EXPECT_TRUE(WaitFor([&] { return lobby.HasCommand(marker); })) << "not connected?";
        const std::vector<std::string> all = lobby.Commands();
        std::vector<std::string> fresh;
        for (size_t i = m_seen; i < all.size() && all[i] != marker; ++i)
            fresh.push_back(all[i]);
        m_seen = all.size();
        return fresh;
    }

    wxString Chat() { return MainFrameProbe::ChatView(*frame)->GetValue(); }
    SettingsStore& Config() { return *MainFrameProbe::Config(*frame); }
    // Whether the user's entry is in the ignore list of the settings in memory.
    bool Ignored(const wxString& name) { return Config().HasEntry("ignored/" + Key(name)); }

private:
    int m_markers = 0;
    size_t m_seen = 0;
};
