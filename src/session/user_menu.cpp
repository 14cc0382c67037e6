// The User menu: profiles, slaps and the ignore list.
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialogs/InputDialog.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "session/account_settings.h"
#include "session/selected_users.h"
#include "session/typed_commands.h"

namespace
{
// Key and fallback text of the prompt shared by the dialogs that pick a user.
const char* const kSelectUserKey = "translations/dialogtext/selectusername";
const char* const kSelectUserDefault = "Please select an username";

// The recent-names list keeps its own order for completion; dialogs show it sorted.
wxArrayString Sorted(wxArrayString names)
{
    // The parameter is a copy, so m_recentNames keeps its newest-last order.
    names.Sort();
    return names;
}
} // namespace

void MainFrame::OnUserInformation(wxCommandEvent&)
{
    // Focus returns to the input line even when nothing is sent or the socket is closed.
    m_inputLine->SetFocus();
    if (!m_socket->IsConnected())
        return;

    // Each selected user gets a whois without any dialog; the dialog opens only when nothing is
    // selected.
    const wxArrayString selected = SelectedUsers(*m_userList);
    if (!selected.empty())
    {
        for (const wxString& user : selected)
            SendCommand(WhoisCommand(user));
        return;
    }

    InputDialog dialog(this, m_language, m_fontData.GetChosenFont(),
                       Tr("translations/menus/user/profile", "Userinformation..."),
                       Tr(kSelectUserKey, kSelectUserDefault), INPUT_LIST_AND_TEXT, wxString(), Sorted(m_recentNames));
    // Cancelling the dialog or leaving the entry empty sends nothing.
    if (dialog.ShowModal() == wxID_OK && !dialog.GetValue().empty())
        SendCommand(WhoisCommand(dialog.GetValue()));
}

void MainFrame::OnSlap(wxCommandEvent&)
{
    // With no users listed or slaps disabled in the settings menu, nothing happens and focus is
    // not moved.
    if (m_userList->IsEmpty() || m_settingsMenu->IsChecked(ID_DISABLE_SLAPS))
        return;

    const wxString title = Tr("translations/menus/user/slap", "Slap...");
    // Fixed before any dialog opens: the lists may change while one is shown.
    wxArrayString victims = SelectedUsers(*m_userList);
    if (victims.empty())
    {
        InputDialog pick(this, m_language, m_fontData.GetChosenFont(), title, Tr(kSelectUserKey, kSelectUserDefault),
                         INPUT_LIST, wxString(), m_userList->GetStrings());
        if (pick.ShowModal() != wxID_OK || pick.GetValue().empty())
            return;
        // The pick is offered from the user list's current strings.
        victims.Add(pick.GetValue());
    }

    InputDialog ask(this, m_language, m_fontData.GetChosenFont(), title,
                    Tr("translations/dialogtext/enterslap", "Please enter slap text"), INPUT_TEXT, wxString(),
                    wxArrayString());
    // Cancelling or an empty text sends nothing; otherwise the same text goes to each victim as
    // its own command, top first.
    if (ask.ShowModal() != wxID_OK || ask.GetValue().empty())
        return;
    const wxString slapText = ask.GetValue();
    for (const wxString& victim : victims)
        SendCommand(SlapCommand(victim, slapText));
    m_inputLine->SetFocus();
}

void MainFrame::OnIgnore(wxCommandEvent&)
{
    // Ignoring moves a user to the other list and so changes the selection: note first.
    const wxArrayString selected = SelectedUsers(*m_userList);
    // Each selected user is ignored without asking; only an empty selection opens the dialog.
    if (!selected.empty())
    {
        for (const wxString& user : selected)
            IgnoreUser(user);
        return;
    }

    InputDialog dialog(this, m_language, m_fontData.GetChosenFont(), Tr("translations/menus/user/ignore", "Ignore"),
                       Tr(kSelectUserKey, kSelectUserDefault), INPUT_LIST_AND_TEXT, wxString(), Sorted(m_recentNames));
    if (dialog.ShowModal() == wxID_OK && !dialog.GetValue().empty())
        IgnoreUser(dialog.GetValue());
}

void MainFrame::OnIgnoreList(wxCommandEvent&)
{
    // names come from the stored settings, while present marks those also shown in m_ignoredList;
    // an empty stored list opens no dialog.
    const wxArrayString names = IgnoredNames(*m_config);
    if (names.empty())
        return;
    wxArrayInt present;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // FindString with false compares without regard to case, so an entry that differs only in
        // case is still preselected.
        if (m_ignoredList->FindString(names[i], false) != wxNOT_FOUND)
            present.Add(static_cast<int>(i));
    }

    InputDialog dialog(this, m_language, m_fontData.GetChosenFont(),
                       Tr("translations/menus/user/ignorelist", "Ignorelist..."),
                       Tr("translations/dialogtext/selectuserstounignore",
                          "Please select all users you want to remove from your Ignore List"),
                       INPUT_MULTI_LIST, wxString(), names);
    // The preselection must be applied before ShowModal; the users still selected on OK are
    // unignored.
    dialog.SelectItems(present);
    if (dialog.ShowModal() != wxID_OK)
        return;
    for (const wxString& user : dialog.GetSelectedStrings())
        UnignoreUser(user);
    // Focus returns here only on OK; a cancelled dialog leaves it where it was.
    m_inputLine->SetFocus();
}
