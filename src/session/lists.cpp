// The channel choice, the user lists and the ignore list.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>

#include "mainwindow/MainFrame.h"
#include "platform/list_selection.h"
#include "session/chat_templates.h"
#include "session/kept_selection.h"
#include "text/account_key.h"

namespace
{
// A name with one leading "^" and the same name without it are one ignored user.
wxString IgnoredName(const wxString& user)
{
    wxString rest;
    return user.StartsWith("^", &rest) ? rest : user;
}

wxString IgnoreEntryKey(const wxString& user)
{
    return "ignored/" + EncodeBase64(IgnoredName(user), false);
}
} // namespace

void MainFrame::SelectChannel(const wxString& channel)
{
    const int index = m_channelChoice->FindString(channel, false);
    // SetSelection sends no event, so the server's word never echoes back as a join.
    if (index != wxNOT_FOUND)
        m_channelChoice->SetSelection(index);
}

void MainFrame::AddChannel(const wxString& channel)
{
    AppendKeepingSelection(*m_channelChoice, channel);
    if (channel == "Selvane")
        SelectChannel("Selvane");
}

void MainFrame::RemoveChannel(const wxString& channel)
{
    const int index = m_channelChoice->FindString(channel, false);
    if (index != wxNOT_FOUND)
        DeleteKeepingSelection(*m_channelChoice, static_cast<unsigned>(index));
}

void MainFrame::ResetLists()
{
    m_channelChoice->Clear();
    ClearUserLists();
}

void MainFrame::ClearUserLists()
{
    m_userList->Clear();
    m_ignoredList->Clear();
    m_whisperBox->SetValue(false);
}

void MainFrame::AddUserToLists(const wxString& user)
{
    AppendKeepingSelection(IsIgnored(user) ? *m_ignoredList : *m_userList, user);
}

void MainFrame::RemoveUserFromLists(const wxString& user)
{
    for (wxListBox* list : {m_userList, m_ignoredList})
    {
        const int index = list->FindString(user, false);
        if (index != wxNOT_FOUND)
            DeleteKeepingSelection(*list, static_cast<unsigned>(index));
    }
    // Whispering needs a selected user.
    if (SelectedRows(*m_userList).empty())
        m_whisperBox->SetValue(false);
}

bool MainFrame::IsIgnored(const wxString& user)
{
    return m_config->HasEntry(IgnoreEntryKey(user));
}

void MainFrame::IgnoreUser(const wxString& user)
{
    // An empty name would make the key the bare group "ignored/", which holds no entry:
    // nobody would end up ignored, yet the notice would claim it and an empty group
    // would stay in the settings file for good.
    if (IgnoredName(user).empty() || IsIgnored(user))
        return;
    m_config->Write(IgnoreEntryKey(user), true);
    if (m_userList->FindString(user, false) != wxNOT_FOUND)
    {
        RemoveUserFromLists(user);
        AddUserToLists(user);
    }
    ShowLine(ReadChatTemplate(*m_language, ChatLine::IgnoreUser), user, wxString(), wxString(), wxString());
}

void MainFrame::UnignoreUser(const wxString& user)
{
    if (!IsIgnored(user))
        return;
    // The group goes with its last entry, so an empty ignore list leaves no trace.
    m_config->DeleteEntry(IgnoreEntryKey(user), true);
    if (m_ignoredList->FindString(user, false) != wxNOT_FOUND)
    {
        RemoveUserFromLists(user);
        AddUserToLists(user);
    }
    ShowLine(ReadChatTemplate(*m_language, ChatLine::UnignoreUser), user, wxString(), wxString(), wxString());
}
