// Dispatching server lines: each command word's handler keeps the lists in step with
// the lobby and shows the line. What a line means is decided in dispatch_rules.
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "platform/sound.h"
#include "platform/window_attention.h"
#include "profile/WhoisDialog.h"
#include "session/chat_templates.h"
#include "session/dispatch_rules.h"
#include "session/server_line.h"
#include "text/account_key.h"
#include "text/chat_line.h"

namespace
{
using Args = wxArrayString;

// The parts of the main window that the handlers read or change besides its public
// operations; it lives for one line.
class LineHandlers
{
public:
    // Holds references only and is built on the stack for one line in HandleServerLine. m_ownName
    // is the frame's own user name, so a rename in Admin changes it in the frame directly.
    LineHandlers(MainFrame& frame, const wxConfigBase& language, wxConfigBase& config,
                 const wxMenu& settingsMenu, wxString& ownName)
        : m_frame(frame), m_language(language), m_config(config), m_settingsMenu(settingsMenu),
          m_ownName(ownName)
    {
    }

    void Send(const Args& args)
    {
        const wxString sender = Argument(args, 1);
        // The sender is noted before the ignore test, so even ignored names stay among the recent
        // names.
        m_frame.NoteRecentName(sender, true);
        const wxString text = WithoutLineBreaks(Argument(args, 2));
        if (m_frame.IsIgnored(sender))
            return;
        // Slap lines are dropped only while the menu option is checked, and the test runs on the
        // text after line breaks are removed.
        if (m_settingsMenu.IsChecked(ID_DISABLE_SLAPS) && IsSlap(text))
            return;
        Show(ChatLine::Message, sender, text);
    }

    void Whisper(const Args& args)
    {
        const wxString sender = Argument(args, 2);
        m_frame.NoteRecentName(sender, true);
        if (m_frame.IsIgnored(sender))
            return;
        const wxString destination = Argument(args, 3);
        // Argument 1 is passed as <%0>, the sender as <%1>, the destination as <%2> and the
        // cleaned text as <%3>.
        Show(ChatLine::WhisperMessage, Argument(args, 1), sender, destination,
             WithoutLineBreaks(Argument(args, 4)));
        // Attention is asked only after the line is shown; an ignored sender gets neither the line
        // nor the attention.
        WindowAttention& attention = CurrentWindowAttention();
        if (WhisperWantsAttention(attention.IsIconized(m_frame), destination))
            attention.Request(m_frame);
    }

    void WhisperConfirmed(const Args& args)
    {
        m_frame.NoteRecentName(Argument(args, 1), true);
        Show(ChatLine::WhisperMessageTo, Argument(args, 1), Argument(args, 2));
    }

    void Beep(const Args& args)
    {
        // An ignored name in argument 1 ends the beep before the sender is even noted; the sender
        // itself is tested only after being noted.
        if (m_frame.IsIgnored(Argument(args, 1)))
            return;
        const wxString sender = Argument(args, 2);
        m_frame.NoteRecentName(sender, true);
        if (m_frame.IsIgnored(sender))
            return;
        Show(ChatLine::BeepMessage, Argument(args, 1), sender);
        PlayBeep();
    }

    void BeepConfirmed(const Args& args)
    {
        m_frame.NoteRecentName(Argument(args, 1), true);
        Show(ChatLine::BeepMessageTo, Argument(args, 1));
        PlayBeep();
    }

    void UserPresent(const Args& args)
    {
        const wxString name = Argument(args, 1);
        // A name beginning with "@" is neither noted nor listed.
        if (name.StartsWith("@"))
            return;
        m_frame.NoteRecentName(name, true);
        m_frame.AddUserToLists(name);
    }

    void UserEnters(const Args& args)
    {
        const wxString name = Argument(args, 1);
        m_frame.NoteRecentName(name, true);
        m_frame.AddUserToLists(name);
        // The user joins the lists even when ignored; ignoring hides only the chat line.
        if (m_frame.IsIgnored(name))
            return;
        const wxString game = m_frame.GetGameName(Argument(args, 2));
        const wxString origin = Argument(args, 3);
        // An empty origin chooses the line without the coming-from part.
        if (!origin.empty())
            Show(ChatLine::UserEnterChannel, name, game, origin);
        else
            Show(ChatLine::UserEnterOstranet, name, game);
    }

    void UserLeaves(const Args& args)
    {
        const wxString name = Argument(args, 1);
        // Not forced: a leaving name is promoted among the recent names only when it is ignored or
        // is the user's own, as NoteRecentName decides.
        m_frame.NoteRecentName(name, false);
        m_frame.RemoveUserFromLists(name);
        if (m_frame.IsIgnored(name))
            return;
        const wxString target = Argument(args, 2);
        // Example: "$Arena" shows the joined-game line with "Arena", "#lobby" shows the
        // switched-channel line with "lobby", and an empty target shows the left line.
        if (target.StartsWith("$"))
            Show(ChatLine::UserJoinedGame, name, target.Mid(1));
        else if (target.StartsWith("#"))
            Show(ChatLine::UserSwitchedChannel, name, target.Mid(1));
        else
            Show(ChatLine::UserLeftOstranet, name);
    }

    void Joined(const Args& args)
    {
        m_frame.NoteRecentName(m_ownName, true);
        // The lists start over with only the own name, and the channel is selected after its line
        // is shown.
        m_frame.ClearUserLists();
        m_frame.AddUserToLists(m_ownName);
        Show(ChatLine::YourselfJoinedChannel, m_ownName, Argument(args, 1));
        m_frame.SelectChannel(Argument(args, 1));
    }

    void Error(const Args& args)
    {
        const ErrorReport report = ErrorReportFor(args);
        const wxString templ = ReadChatTemplate(m_language, report.line);
        // Filling twice lets the codes in the server's own words take effect in the shown line.
        if (report.fillTwice)
            ShowFilled(FillTemplate(templ, report.value, wxString(), wxString(), wxString()));
        else
            Show(report.line, report.value);
    }

    void Admin(const Args& args)
    {
        // The announcement is shown first, under the old name, whether or not it turns out to be a
        // rename.
        Show(ChatLine::AdminMessage, JoinArguments(args, 1));
        const std::optional<wxString> newName = AnnouncedNewOwnName(args, m_ownName);
        if (!newName)
            return;
        // The empty name has the empty key: renaming to it would fold the account's
        // entries into the "accounts" group itself.
        const wxString newKey = EncodeBase64(*newName, false);
        if (!newKey.empty())
        {
            // This path is relative to the root, where every function leaves it; the group keeps
            // its entries under the new key.
            m_config.SetPath("accounts/");
            m_config.RenameGroup(EncodeBase64(m_ownName, false), newKey);
            // The empty path goes back to the root.
            m_config.SetPath(wxString());
        }
        // Set even when the new key is empty, so the session goes on under the new name while its
        // stored entries stay under the old key.
        m_ownName = *newName;
    }

    // The template is read again for each line, so the language configuration's current text is
    // always used.
    void Show(ChatLine line, const wxString& a0 = wxString(), const wxString& a1 = wxString(),
              const wxString& a2 = wxString(), const wxString& a3 = wxString())
    {
        m_frame.ShowLine(ReadChatTemplate(m_language, line), a0, a1, a2, a3);
    }

    // A text from the server used as a template of its own.
    void ShowFilled(const wxString& text)
    {
        m_frame.ShowLine(text, wxString(), wxString(), wxString(), wxString());
    }

private:
    void PlayBeep()
    {
        // The sound plays only while the menu option is checked; the file comes from the
        // "beepsound" entry, or the empty text when that entry is absent.
        if (m_settingsMenu.IsChecked(ID_SOUND_ON_BEEP))
            PlayBeepSound(m_config.Read("beepsound", wxString()));
    }

    MainFrame& m_frame;
    const wxConfigBase& m_language;
    wxConfigBase& m_config;
    const wxMenu& m_settingsMenu;
    wxString& m_ownName;
};
} // namespace

void MainFrame::HandleServerLine(const wxString& line)
{
    const wxArrayString args = SplitServerLine(line);
    LineHandlers handle(*this, *m_language, *m_config, *m_settingsMenu, m_userName);
    // args[0] is the command word; GameEvent and SyncStats lines are read and dropped without
    // showing anything.
    switch (CommandOf(args[0]))
    {
    case ServerCommand::Send: handle.Send(args); break;
    case ServerCommand::Whisper: handle.Whisper(args); break;
    case ServerCommand::WhisperConfirmed: handle.WhisperConfirmed(args); break;
    case ServerCommand::Beep: handle.Beep(args); break;
    case ServerCommand::BeepConfirmed: handle.BeepConfirmed(args); break;
    case ServerCommand::UserPresent: handle.UserPresent(args); break;
    case ServerCommand::UserEnters: handle.UserEnters(args); break;
    case ServerCommand::UserLeaves: handle.UserLeaves(args); break;
    case ServerCommand::ChannelAdded: AddChannel(Argument(args, 1)); break;
    case ServerCommand::ChannelRemoved: RemoveChannel(Argument(args, 1)); break;
    case ServerCommand::Joined: handle.Joined(args); break;
    case ServerCommand::GameEvent: break;
    case ServerCommand::Whois:
        // The profile's name is noted as recent before the window opens, and the window is the
        // user's own profile when that name is the user's.
        NoteRecentName(Argument(args, 1), true);
        // Modeless and self-destroying: every reply gets a window of its own.
        (new WhoisDialog(this, m_language, args, Argument(args, 1) == m_userName, m_socket,
                         m_fontData.GetChosenFont()))
            ->Show(true);
        break;
    case ServerCommand::Error: handle.Error(args); break;
    case ServerCommand::Admin: handle.Admin(args); break;
    case ServerCommand::SyncStats: break;
    case ServerCommand::DoubleLogin: handle.Show(ChatLine::ErrorDoubleLogin); break;
    // An "/info" text, and below it any unknown word, is shown as a template of its own with no
    // values to fill.
    case ServerCommand::Info: handle.ShowFilled(Argument(args, 1)); break;
    case ServerCommand::Unknown: handle.ShowFilled(args[0]); break;
    }
}
