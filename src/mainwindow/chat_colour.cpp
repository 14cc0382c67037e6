// The user's own chat colour, picked or typed. It is stored per account, so both
// commands need a user name; the default colour is never written, so a stored colour
// only ever changes to another real choice.
#include <wx/colordlg.h>
#include <wx/fileconf.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialogs/InputDialog.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/manual_colour.h"
#include "text/account_key.h"
#include "text/colour.h"
#include "text/colour_wx.h"

namespace
{
wxString ChatColourKey(const wxString& userName)
{
    return "accounts/" + EncodeBase64(userName, false) + "/chatcolor";
}
} // namespace

void MainFrame::OnSelectColour(wxCommandEvent&)
{
    if (m_userName.empty())
        return;
    const wxString key = ChatColourKey(m_userName);
    const ColourValue current = ReadColourValue(*m_config, key, ReadDefaultColour(*m_language));

    wxColourData data;
    data.SetChooseFull(true);
    // The dialog knows no intensity byte: it starts from the colour as it is shown.
    data.SetCustomColour(0, ColourValueToColour(current));
    data.SetColour(ColourValueToColour(current));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;

    const ColourValue chosen = ColourToValue(dialog.GetColourData().GetColour());
    // The language may have changed while the dialog was open.
    if (chosen == ReadDefaultColour(*m_language))
        return;
    m_config->Write(key, ColourValueToConfigNumber(chosen));
    m_inputLine->SetFocus();
}

void MainFrame::OnManualColour(wxCommandEvent&)
{
    if (m_userName.empty())
        return;
    const wxString key = ChatColourKey(m_userName);
    const ColourValue defaultColour = ReadDefaultColour(*m_language);
    const ColourValue current = ReadColourValue(*m_config, key, defaultColour);
    const wxString initial = current == defaultColour ? wxString() : ColourValueToCode(current);

    wxString typed;
    {
        InputDialog dialog(this, m_language, m_fontData.GetChosenFont(),
                           Tr("translations/menus/view/manualcolorcode", "Manual Color..."),
                           Tr("translations/dialogtext/entercolorcode", "Please enter Colorcode"),
                           INPUT_TEXT, initial, wxArrayString());
        if (dialog.ShowModal() != wxID_OK)
            return;
        typed = dialog.GetValue();
    }

    // An empty text is the way back to the default colour.
    if (typed.empty())
    {
        m_config->DeleteEntry(key);
        return;
    }
    const std::optional<ColourValue> value = ParseTypedColourCode(typed);
    if (!value || *value == ReadDefaultColour(*m_language))
        return;
    m_config->Write(key, ColourValueToConfigNumber(*value));
    m_inputLine->SetFocus();
}
