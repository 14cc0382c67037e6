// The program's only top-level window and the owner of nearly all of its state.
// The member functions live in the files of their own area: session operations and
// handlers in src/session/, the View, Settings and Help commands in src/mainwindow/.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/fontdata.h>
#include <wx/frame.h>
#include <wx/socket.h>
#include <wx/string.h>

#include "settings/settings_store.h"
#include "session/framing.h"
#include "session/game_entry.h"

class wxBoxSizer;
class wxListBox;
class wxChoice;
class wxTextCtrl;
class wxCheckBox;
class wxMenu;
class wxMenuBar;
class wxConfigBase;

class MainFrame : public wxFrame
{
public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // Chat-line writer (mainwindow/chat_writer.cpp).
    void ShowLine(const wxString& templ, const wxString& a0, const wxString& a1,
                  const wxString& a2, const wxString& a3);
    // The chat view's text without the characters the view added to long lines (break
    // points, line feeds): what the plain-text Save Chat writes, and of `shown`, the
    // view's text from position `from` on, what a copy out of the view gives
    // (mainwindow/chat_history.cpp).
    wxString ChatAsReceived() const;
    wxString ChatAsReceived(const wxString& shown, long from) const;

    // Connection (session/connection.cpp).
    void ConnectToServer(const wxString& name, const wxString& password,
                         const wxString& server, const wxString& port);
    void SendCommand(const wxString& text);

    // Login reply's game table (session/input_framing.cpp).
    wxString GetGameName(const wxString& idText);

    // Server lines (session/dispatcher.cpp).
    void HandleServerLine(const wxString& line);

    // Recent names and completion (session/completion.cpp).
    void NoteRecentName(wxString name, bool force);
    wxString CompleteName(wxString partial, wxString suffix);

    // Channel choice, user lists and ignore list (session/lists.cpp).
    void SelectChannel(const wxString& channel);
    void AddChannel(const wxString& channel);
    void RemoveChannel(const wxString& channel);
    void ResetLists();
    void ClearUserLists();
    void AddUserToLists(const wxString& user);
    void RemoveUserFromLists(const wxString& user);
    bool IsIgnored(const wxString& user);
    void IgnoreUser(const wxString& user);
    void UnignoreUser(const wxString& user);

private:
    friend struct MainFrameProbe; // tests read the window's state through this

    // Settings file and language configuration (mainwindow/config.cpp).
    bool OpenConfigurations();
    void SaveConfiguration();
    wxString Tr(const wxString& key, const wxString& fallback) const;

    // Window geometry (mainwindow/MainFrame.cpp).
    void RestoreGeometry();
    void StoreGeometry();

    // Menus and control handlers (mainwindow/menus.cpp).
    void BuildMenus();
    void RelabelMenus();
    void OnChannelChosen(wxCommandEvent& event);
    void OnUserSelectionChanged(wxCommandEvent& event);

    // Chat-line writer (mainwindow/chat_writer.cpp): a filled line into the view and the log.
    void WriteLine(const wxString& text);

    // Chat history (mainwindow/chat_history.cpp).
    void OnSaveChat(wxCommandEvent& event);
    void OnFreezeChat(wxCommandEvent& event);
    void OnDeleteChat(wxCommandEvent& event);

    // Lines that wait to be shown a slice per turn of the main loop: the bytes a refused
    // connection had sent, the held lines of a Freeze Chat switched off, and a refusal
    // behind them (mainwindow/waiting_lines.cpp).
    void OnIdle(wxIdleEvent& event);
    void ShowHeldSlice();
    bool ShowingHeldLines() const;
    bool LinesWaiting() const;
    void ReportLossIfDue();

    // Chat colour (mainwindow/chat_colour.cpp).
    void OnSelectColour(wxCommandEvent& event);
    void OnManualColour(wxCommandEvent& event);

    // Settings menu (mainwindow/settings_menu.cpp).
    void OnAutoLogin(wxCommandEvent& event);
    void OnSoundOnBeep(wxCommandEvent& event);
    void OnDisableSlaps(wxCommandEvent& event);
    void OnChangeFont(wxCommandEvent& event);

    // Language (mainwindow/language.cpp).
    void OnSelectLanguage(wxCommandEvent& event);

    // Help menu (mainwindow/help_menu.cpp).
    void OnOnlineReadme(wxCommandEvent& event);
    void OnMailBugs(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // Connection and socket events (session/connection.cpp).
    void OnSocketEvent(wxSocketEvent& event);
    void OnConnected();
    void OnConnectionLost();
    // What the socket would report, for the cases where it reports nothing.
    void QueueSocketEvent(wxSocketNotify kind);
    // Ends the connection from this side (session/connection.cpp).
    void CloseConnection();

    // Input framing and login reply (session/input_framing.cpp).
    void OnSocketInput();
    std::string NextInputSlice();
    void HandleInputSlice(const std::string& received);
    void HandleMessages();
    void HandleWaitingMessages();

    // Input line (session/input_line.cpp) and completion (session/completion.cpp).
    void OnInputEnter(wxCommandEvent& event);
    void OnInputChanged(wxCommandEvent& event);

    // User menu (session/user_menu.cpp).
    void OnUserInformation(wxCommandEvent& event);
    void OnSlap(wxCommandEvent& event);
    void OnIgnore(wxCommandEvent& event);
    void OnIgnoreList(wxCommandEvent& event);

    // Session menu (session/session_menu.cpp).
    void OnLoginAs(wxCommandEvent& event);
    void OnLogout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    // Automatic login at start-up (session/auto_login.cpp).
    void RunAutoLogin();

    wxBoxSizer* m_topSizer = nullptr;
    wxBoxSizer* m_leftSizer = nullptr;
    wxBoxSizer* m_rightSizer = nullptr;
    wxBoxSizer* m_inputSizer = nullptr;
    std::string m_htmlLog; // UTF-8 (text/log_utf8.h)
    // Ascending view positions of the characters ShowLine added (text/word_breaks.h).
    std::vector<long> m_viewBreaks;
    wxString m_previousInput;
    wxArrayString m_heldLines;
    // The lines of a replay still to be shown, oldest first: held ones are filled once
    // more as they are shown, while lines that came during the replay wait behind them
    // as they came.
    struct WaitingLine
    {
        wxString text;
        bool held;
    };
    std::deque<WaitingLine> m_replay;
    wxArrayString m_recentNames;
    wxListBox* m_userList = nullptr;
    wxListBox* m_ignoredList = nullptr;
    wxFontData m_fontData;
    wxChoice* m_channelChoice = nullptr;
    wxTextCtrl* m_chatView = nullptr;
    wxTextCtrl* m_inputLine = nullptr;
    wxCheckBox* m_whisperBox = nullptr;
    wxMenu* m_sessionMenu = nullptr;
    wxMenu* m_userMenu = nullptr;
    wxMenu* m_viewMenu = nullptr;
    wxMenu* m_settingsMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    SettingsStore* m_config = nullptr;
    // "vexo.ini" exists but could not be read: it stays as it is on disk.
    bool m_keepSettingsFile = false;
    wxConfigBase* m_language = nullptr;
    wxSocketClient* m_socket = nullptr;
    bool m_completing = false;
    wxString m_userName;
    wxString m_password;
    std::vector<GameEntry> m_games;

    // Bytes of a message that the last input notification cut off (TCP keeps no
    // write boundaries, so the next notification completes it), and whether the
    // connection's login reply can still come.
    FramingState m_framing;
    // What a refusal's connection had sent when it was closed, still to be framed.
    std::string m_readAtClose;
    // Messages cut from the input and not yet handled, oldest first: they wait while a
    // refusal among them waits for the held lines ahead of it to be shown, and the
    // connection's further input waits behind them.
    std::deque<ReceivedMessage> m_messages;
    // Input is handled one slice per notification. While a slice is being handled (a
    // message may open a modal box), later input and the loss wait their turn.
    bool m_handlingInput = false;
    bool m_inputWaiting = false;
    bool m_lossWaiting = false;
    // Counts the connections started, so that a slice stops at the end of its own.
    unsigned m_connections = 0;

    wxDECLARE_EVENT_TABLE();
};
