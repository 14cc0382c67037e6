#include "lobby_fixture.h"

#include <wx/statusbr.h>

#include "text/account_key.h"

void LobbyTest::SetUp()
{
    FrameTest::SetUp();
    ASSERT_TRUE(lobby.Start());
}

void LobbyTest::TearDown()
{
    FrameTest::TearDown();
    lobby.Stop();
}

void LobbyTest::Connect(const wxString& name, const wxString& password)
{
    frame->ConnectToServer(name, password, "127.0.0.1", Port());
}

bool LobbyTest::LogIn(const wxString& name, const wxString& password)
{
    Connect(name, password);
    return WaitFor([&] { return StatusStartsWith("Connected with "); });
}

wxString LobbyTest::StatusText() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

bool LobbyTest::StatusStartsWith(const wxString& prefix) const
{
    return StatusText().StartsWith(prefix);
}

std::string LobbyTest::Port() const
{
    return std::to_string(lobby.Port());
}

std::string LobbyTest::AccountSettings(const wxString& name, const std::string& extra) const
{
    return "[accounts/" + EncodeBase64(name, false).ToStdString() + "]\nserver=127.0.0.1\nport=" +
           Port() + "\n" + extra;
}
