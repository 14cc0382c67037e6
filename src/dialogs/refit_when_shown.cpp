#include "dialogs/refit_when_shown.h"

#include <wx/toplevel.h>

void RefitWhenShown(wxTopLevelWindow* window, int directions)
{
    window->Bind(wxEVT_SHOW, [window, directions, fitted = false](wxShowEvent& event) mutable {
        event.Skip();
        if (fitted || !event.IsShown())
            return;
        fitted = true;
        // Measured once the showing is done: during it the text fields are still short
        // of the height they are drawn with. Measured once only: wxGTK reckons a text
        // field's best size from the size it already has, so every refit would grow it.
        window->CallAfter([window, directions] {
            for (wxWindow* child : window->GetChildren())
                child->InvalidateBestSize();
            window->InvalidateBestSize();
            const wxSize best = window->GetBestSize();
            const wxSize now = window->GetSize();
            window->SetSize((directions & wxHORIZONTAL) ? best.x : now.x,
                            (directions & wxVERTICAL) ? best.y : now.y);
        });
    });
}
