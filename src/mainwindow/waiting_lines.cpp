// Lines that wait to be shown, a slice per turn of the main loop: what a refused
// connection had sent before it was closed (read ahead in session/input_framing.cpp), and
// the held lines of a Freeze Chat switched off. Shown in one go, either kept the window
// from answering for seconds (100,000 held lines, or 75 lines of a thousand colours
// each). A refusal, and a lost connection, are reported once the lines that came before
// them are shown.
#include <wx/app.h>
#include <wx/menu.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "text/chat_line.h"

namespace
{
// What one turn shows of the replay: about as much text as one slice of input holds
// (each line counting one more for its own cost), and at least one line.
constexpr size_t kReplaySlice = kInputSlice;
} // namespace

bool MainFrame::ShowingHeldLines() const
{
    return !m_replay.empty() && !m_viewMenu->IsChecked(ID_FREEZE_CHAT);
}

bool MainFrame::LinesWaiting() const
{
    return !m_readAtClose.empty() || !m_messages.empty() || ShowingHeldLines();
}

void MainFrame::ShowHeldSlice()
{
    if (!ShowingHeldLines())
        return;
    size_t shown = 0;
    while (shown < kReplaySlice && !m_replay.empty())
    {
        const WaitingLine line = std::move(m_replay.front());
        m_replay.pop_front();
        shown += line.text.length() + 1;
        if (!line.held)
            WriteLine(line.text);
        // A held line is filled once more, as a template of its own: a line that was
        // held empty is dropped, and what an argument brought in is filled now.
        else if (!line.text.empty())
            WriteLine(FillTemplate(line.text, wxString(), wxString(), wxString(), wxString()));
    }
}

void MainFrame::ReportLossIfDue()
{
    if (!m_lossWaiting || m_handlingInput || LinesWaiting())
        return;
    m_lossWaiting = false;
    if (!wxTheApp->IsScheduledForDestruction(this))
        OnConnectionLost();
}

void MainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // Nothing reports that lines wait, so their slices are taken from here, one per turn
    // of the main loop: idle events come once input, paint and the X server's pings are
    // handled. An event queued for the next slice would not wait for them, as the toolkit
    // handles the events that handlers queue before it returns to the main loop. While a
    // slice's message box is up, the slice goes on once the box is answered.
    // A Yield would drop the toolkit's idle source until something wakes it again; the
    // program calls none.
    if (m_handlingInput || wxTheApp->IsScheduledForDestruction(this))
        return;
    // A refusal waits until the held lines ahead of it are shown, or a freeze stops them.
    // Lines read ahead while held lines are shown wait behind those, so either order
    // keeps them in theirs.
    if (!m_messages.empty() && !ShowingHeldLines())
        HandleWaitingMessages();
    else if (!m_readAtClose.empty() && m_messages.empty())
        OnSocketInput();
    else
        ShowHeldSlice();
    // Also a loss that waited for a replay that Freeze Chat has stopped.
    ReportLossIfDue();
    // The toolkit wakes idle by itself after a slice whose lines change the view's size,
    // but not after slices inside a long line, which show nothing.
    if (LinesWaiting())
        event.RequestMore();
}
