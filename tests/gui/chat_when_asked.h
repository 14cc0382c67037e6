// Notes the chat as it was when a modal dialog came: what was shown before a message or
// a question, and so what it came after.
#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/textctrl.h>

class ChatWhenAsked : public wxModalDialogHook
{
public:
    explicit ChatWhenAsked(wxTextCtrl* view) : m_view(view) { Register(); }
    ~ChatWhenAsked() override { Unregister(); }
    wxString chat;

protected:
    int Enter(wxDialog*) override
    {
        chat = m_view->GetValue();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxTextCtrl* m_view;
};
