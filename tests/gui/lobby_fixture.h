// A main window and the in-process test lobby on 127.0.0.1, for tests of the session.
//
//   TEST_F(LobbyTest, Something)
//   {
//       OpenFrame();                  // or WriteSettings(...) first
//       ASSERT_TRUE(LogIn());         // "demo"/"demo", waits for the accepted reply
//       lobby.SendLine("/send ...");
//       ASSERT_TRUE(WaitFor([&] { return ...; }));
//   }
//
// The window is closed before the lobby stops, so tearing down never reports a lost
// connection (which would ask the reconnect question).
#pragma once

#include <string>

#include <wx/string.h>

#include "frame_fixture.h"
#include "test_lobby.h"

class LobbyTest : public FrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // ConnectToServer with the lobby's address; returns at once.
    void Connect(const wxString& name = "demo", const wxString& password = "demo");
    // Connect, then wait until the status line shows the accepted login.
    bool LogIn(const wxString& name = "demo", const wxString& password = "demo");

    wxString StatusText() const;
    bool StatusStartsWith(const wxString& prefix) const;

    // The lobby's port as text, as the settings file and ConnectToServer take it.
    std::string Port() const;
    // "vexo.ini" lines of an account group that points at the lobby.
    std::string AccountSettings(const wxString& name, const std::string& extra = "") const;

    testlobby::TestLobby lobby;
};
