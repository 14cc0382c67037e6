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
// Tests of what the client makes of bytes the lobby would never send call
// lobby.NeverAnswer(), then ConnectUnanswered(), Send(...) and WaitUntilDrained().
//
// The window is closed before the lobby stops, so tearing down never reports a lost
// connection (which would ask the reconnect question).
#pragma once

#include <cstddef>
#include <cstdint>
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

    // For tests that send the client their own bytes (after lobby.NeverAnswer()):
    // a fresh connection whose login record has reached the lobby, so that everything
    // the client reads on it from here on is what the test sends.
    void ConnectUnanswered();
    // Sending on that connection, counted so that Drained can tell when all of it is read.
    void Send(const std::string& bytes);
    void SendInPieces(const std::string& bytes, size_t pieceSize, int pauseMs);
    // The bytes in two writes, the second once the window has read the first.
    void SendSplit(const std::string& bytes, size_t at);
    // Whether the window has read every byte sent on this connection, so that the next
    // write reaches it as input of its own and not joined to what came before. The window
    // handles what it reads before it turns the event loop again, so a wait for this
    // also waits for the handling.
    bool Drained();
    void WaitUntilDrained();

    // Lets the window's socket hold more unread, so that a large write can wait there
    // whole; the kernel keeps part of it for its own bookkeeping, so ask for a few times
    // the bytes that must wait. Beyond the system's limit only root can ask it (CI runs
    // as root).
    void EnlargeReceiveBuffer(int bytes);
    // Sends the bytes and returns once all of them have reached the window's socket,
    // without turning the event loop meanwhile: the window finds them all waiting when
    // it next reads.
    void SendAllWaiting(const std::string& bytes);

    wxString StatusText() const;
    bool StatusStartsWith(const wxString& prefix) const;

    // The lobby's port as text, as the settings file and ConnectToServer take it.
    std::string Port() const;
    // "vexo.ini" lines of an account group that points at the lobby.
    std::string AccountSettings(const wxString& name, const std::string& extra = "") const;

    testlobby::TestLobby lobby;

private:
    // Whether every byte sent on this connection has reached the window's socket.
    bool Arrived();

    uint64_t m_sent = 0;
};
