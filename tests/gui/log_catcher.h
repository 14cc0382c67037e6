// Collects the warnings and errors that the toolkit logs while it lives. In the program
// such a record opens a message box, so a test can tell that a failure went by silently.
#pragma once

#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class LogCatcher : public wxLog
{
public:
    LogCatcher() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCatcher() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<wxString>& Messages() const { return m_messages; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            m_messages.push_back(text);
    }

private:
    wxLog* m_previous;
    std::vector<wxString> m_messages;
};
