// Recent names and name completion in the input line.
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "session/recent_names.h"

void MainFrame::NoteRecentName(wxString name, bool force)
{
    const std::optional<wxString> stored = RecentNameForm(name);
    if (!stored)
        return;
    const bool promote = force || IsIgnored(*stored) || *stored == m_userName;
    PlaceRecentName(m_recentNames, *stored, promote);
}

wxString MainFrame::CompleteName(wxString partial, wxString suffix)
{
    std::optional<wxString> soleSelected;
    wxArrayInt selections;
    if (m_userList->GetSelections(selections) == 1)
        soleSelected = m_userList->GetString(static_cast<unsigned>(selections[0]));
    return ProposeName(partial, suffix, soleSelected, m_recentNames,
                       [this](const wxString& name) { return IsIgnored(name); });
}

// Bound for every control's text changes: only the input line is ever looked at.
void MainFrame::OnInputChanged(wxCommandEvent&)
{
    // The chat view exists, and may change, before the input line is created.
    if (m_inputLine == nullptr)
        return;

    const wxString text = m_inputLine->GetValue();
    // Only a lengthening with the caret at the end is typing forward; anything else
    // (Backspace over a proposal, editing in the middle) must keep what is there.
    const bool tryCompletion = m_inputLine->GetInsertionPoint() == m_inputLine->GetLastPosition() &&
                               m_inputLine->GetStringSelection().empty() && !m_completing &&
                               text.length() > m_previousInput.length();
    if (!tryCompletion)
    {
        // A change caused by our own rewrite leaves the text the user typed on record.
        if (!m_completing)
            m_previousInput = text;
        m_completing = false;
        return;
    }

    m_previousInput = text;
    m_completing = true;
    const std::optional<InputCompletion> completion =
        CompleteInputLine(text, [this](const wxString& partial, const wxString& suffix) {
            return CompleteName(partial, suffix);
        });
    if (completion)
    {
        // SetValue re-enters this handler before it returns; m_completing tells it apart.
        m_inputLine->SetValue(completion->text);
        m_inputLine->SetSelection(completion->selectionStart, m_inputLine->GetLastPosition());
    }
    m_completing = false;
}
