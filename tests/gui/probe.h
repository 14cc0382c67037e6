// Read access to the main window's state for the GUI tests.
#pragma once

#include "mainwindow/MainFrame.h"
#include "mainwindow/chat_writer.h"

// Each static function hands a test one of the window's own members. Those returned as non-const
// references or pointers can also be changed by the test, and a change acts on the live window.
struct MainFrameProbe
{
    static wxTextCtrl* ChatView(MainFrame& f) { return f.m_chatView; }
    static wxTextCtrl* InputLine(MainFrame& f) { return f.m_inputLine; }
    static wxCheckBox* WhisperBox(MainFrame& f) { return f.m_whisperBox; }
    static wxListBox* UserList(MainFrame& f) { return f.m_userList; }
    static wxListBox* IgnoredList(MainFrame& f) { return f.m_ignoredList; }
    static wxChoice* ChannelChoice(MainFrame& f) { return f.m_channelChoice; }
    static wxMenuBar* MenuBar(MainFrame& f) { return f.m_menuBar; }
    static SettingsStore* Config(MainFrame& f) { return f.m_config; }
    static wxConfigBase* Language(MainFrame& f) { return f.m_language; }
    static wxSocketClient* Socket(MainFrame& f) { return f.m_socket; }
    static const wxFontData& FontData(MainFrame& f) { return f.m_fontData; }
    // m_htmlLog is held as UTF-8 bytes: HtmlLog decodes it for comparison with wxString, and
    // HtmlLogUtf8 gives the raw bytes.
    static wxString HtmlLog(MainFrame& f) { return wxString::FromUTF8(f.m_htmlLog); }
    static const std::string& HtmlLogUtf8(MainFrame& f) { return f.m_htmlLog; }
    // The log without its fixed header: the entries the window has written.
    static wxString HtmlLogEntries(MainFrame& f) { return HtmlLog(f).Mid(wxString(kHtmlLogHeader).length()); }
    static wxArrayString& HeldLines(MainFrame& f) { return f.m_heldLines; }
    // Lines of a replay not shown yet.
    static size_t ReplayLeft(MainFrame& f) { return f.m_replay.size(); }
    static wxArrayString& RecentNames(MainFrame& f) { return f.m_recentNames; }
    static wxString& UserName(MainFrame& f) { return f.m_userName; }
    static wxString& Password(MainFrame& f) { return f.m_password; }
    static std::vector<GameEntry>& Games(MainFrame& f) { return f.m_games; }
    static wxString& PreviousInput(MainFrame& f) { return f.m_previousInput; }
    static bool Completing(MainFrame& f) { return f.m_completing; }
    static std::string& PendingInput(MainFrame& f) { return f.m_framing.pending; }
    // The same member as FontData, but writable.
    static wxFontData& ChatFontData(MainFrame& f) { return f.m_fontData; }
};
