/*
 * Builds a modeless profile window from a whois reply's token array and sends the user's own edits
 * back to the lobby. The constructor decodes the tokens, lays out the person fields, the age and
 * gender row, the description, the game and period choices and the statistics grid, and on the
 * user's own profile unlocks five fields and adds Apply. OnChoiceSelected reads m_tokens at the
 * block picked by the game and period selections, and the constructor calls it once so the fields
 * start filled. OnApply prepares the edited texts, writes one /update command to m_socket and
 * destroys the window, while OnCancel only destroys it.
 */
#include "profile/WhoisDialog.h"

#include <string>
#include <utility>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/confbase.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/refit_when_shown.h"
#include "platform/codepage.h"
#include "platform/text_limit.h"
#include "profile/whois_tokens.h"

// With wxID_ANY, a change in any wxChoice (the gender one included) reaches OnChoiceSelected,
// which only rereads the game and period selections; Apply carries wxID_OK and the close button
// wxID_CANCEL.
wxBEGIN_EVENT_TABLE(WhoisDialog, wxDialog)
    EVT_CHOICE(wxID_ANY, WhoisDialog::OnChoiceSelected)
    EVT_BUTTON(wxID_OK, WhoisDialog::OnApply)
    EVT_BUTTON(wxID_CANCEL, WhoisDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace
{
// Email, place and description must stay at the indices DecodeProfileTokens rewrites in
// whois_tokens.cpp (5, 7, 10), or the fields would show undecoded text.
constexpr size_t kNameToken = 1;
constexpr size_t kWhereaboutsToken = 4;
constexpr size_t kEmailToken = 5;
constexpr size_t kIcqToken = 6;
constexpr size_t kPlaceToken = 7;
constexpr size_t kAgeToken = 8;
constexpr size_t kGenderToken = 9;
constexpr size_t kDescriptionToken = 10;
constexpr int kDescriptionMaxLength = 255;

// Layout spacing in pixels.
constexpr int kMargin = 12;
constexpr int kPartGap = 6;
constexpr int kSmallGap = 4;
constexpr int kGridRowGap = 4;
constexpr int kGridColumnGap = 8;

// A null language config gives the English fallback, and so does a config that has no such key.
wxString Text(wxConfigBase* language, const wxString& key, const wxString& fallback)
{
    return language != nullptr ? language->Read(key, fallback) : fallback;
}

// The label keeps its own width, while the field gets proportion 1 and wxEXPAND, so in a grid
// whose column 1 is growable the field takes any extra width.
void AddGridRow(wxFlexGridSizer* grid, wxWindow* label, wxWindow* field)
{
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL, 0);
    grid->Add(field, 1, wxEXPAND | wxALL, 0);
}

// A part of the window that spans its width inside the side margins.
template <class Item>
void AddWide(wxBoxSizer* sizer, Item* item)
{
    sizer->Add(item, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
}

} // namespace

WhoisDialog::WhoisDialog(wxWindow* parent, wxConfigBase* language, wxArrayString tokens,
                         bool ownProfile, wxSocketBase* socket, wxFont font)
{
    Create(parent, wxID_ANY, Text(language, "translations/menus/user/profile", "Userinformation..."),
           wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    // The decoded copy is what m_tokens keeps, so email, place and description appear without tabs
    // and with percent escapes undone.
    tokens = DecodeProfileTokens(tokens);

    // Before any control exists, so that every control inherits the chat font.
    SetFont(font);
    // Every size below derives from the chat font's line height: with h = 16 the narrow controls
    // are 48 px wide, the age field 32 px, the description 64 px tall and the window 356 px wide.
    const int h = GetCharHeight();

    m_tokens = tokens;
    m_socket = socket;

    auto label = [&](const char* key, const char* fallback) {
        return new wxStaticText(this, wxID_ANY, Text(language, key, fallback));
    };
    // Every text control starts read-only; only the own-profile branch unlocks five of them.
    auto field = [&](const wxString& value, const wxSize& size, long style) {
        return new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, size, style | wxTE_READONLY);
    };
    const wxSize narrow(3 * h, -1);

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->AddSpacer(kPartGap);
    m_personGrid = new wxFlexGridSizer(2, kGridRowGap, kGridColumnGap);
    m_personGrid->AddGrowableCol(1);

    m_nameLabel = label("translations/profile/playername", "Player name");
    m_statusLabel = label("translations/profile/playerstatus", "Player status");
    m_emailLabel = label("translations/profile/email", "E-mail");
    m_icqLabel = label("translations/profile/icq", "ICQ");
    m_placeLabel = label("translations/profile/place", "Place");
    // TokenAt yields an empty string past the end, so a short reply leaves fields empty instead of
    // indexing out of range.
    m_nameText = field(TokenAt(m_tokens, kNameToken), wxDefaultSize, 0);
    m_statusText = field(wxString(), wxDefaultSize, 0);
    m_emailText = field(TokenAt(m_tokens, kEmailToken), wxDefaultSize, 0);
    m_icqText = field(wxString(), wxDefaultSize, 0);
    m_placeText = field(TokenAt(m_tokens, kPlaceToken), wxDefaultSize, 0);
    // A whereabouts token starting with "#" fills the on-channel template and one starting with
    // "$" the in-game one, each with the text after the sign; anything else gives the not-logged
    // text.
    m_statusText->SetValue(ProfileStatusText(
        TokenAt(m_tokens, kWhereaboutsToken),
        Text(language, "translations/profile/onchannel", "On channel <%0>"),
        Text(language, "translations/profile/ingame", "In game <%0>"),
        Text(language, "translations/profile/notloggedin", "Not logged")));
    // IcqFieldText and AgeFieldText each turn one reserved token value into an empty field and
    // pass any other token through.
    m_icqText->SetValue(IcqFieldText(TokenAt(m_tokens, kIcqToken)));

    AddGridRow(m_personGrid, m_nameLabel, m_nameText);
    AddGridRow(m_personGrid, m_statusLabel, m_statusText);
    AddGridRow(m_personGrid, m_emailLabel, m_emailText);
    AddGridRow(m_personGrid, m_icqLabel, m_icqText);
    AddGridRow(m_personGrid, m_placeLabel, m_placeText);
    m_mainSizer->Add(m_personGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, kMargin);

    m_ageRow = new wxBoxSizer(wxHORIZONTAL);
    m_ageLabel = label("translations/profile/age", "Age");
    m_genderLabel = label("translations/profile/gender", "Gender");
    m_ageText = field(wxString(), wxSize(2 * h, -1), wxTE_CENTRE);
    m_ageText->SetValue(AgeFieldText(TokenAt(m_tokens, kAgeToken)));
    m_genderChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, narrow, 0, nullptr, 0);

    const wxString male = Text(language, "translations/profile/male", "M");
    const wxString female = Text(language, "translations/profile/female", "F");
    const int gender = GenderFromToken(TokenAt(m_tokens, kGenderToken));
    if (ownProfile)
    {
        m_genderChoice->Append(wxString());
        m_genderChoice->Append(male);
        m_genderChoice->Append(female);
        // GenderFromToken gives 0, 1 or -1, so the offset selects blank (-1), male (0) or female
        // (1) from the three entries; OnApply subtracts the 1 again.
        m_genderChoice->SetSelection(gender + 1);
    }
    else
    {
        // Someone else's profile gets a single entry, so the gender cannot be changed; it is blank
        // when the token is neither "0" nor "1".
        m_genderChoice->Append(gender == 0 ? male : gender == 1 ? female : wxString());
        m_genderChoice->SetSelection(0);
    }

    m_mainSizer->AddSpacer(kPartGap);
    m_ageRow->Add(m_ageLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_ageRow->AddSpacer(kSmallGap);
    m_ageRow->Add(m_ageText, 0, wxALIGN_CENTER_VERTICAL, 0);
    // The stretch spacer pushes the gender label and choice to the right edge.
    m_ageRow->AddStretchSpacer(1);
    m_ageRow->AddSpacer(kSmallGap);
    m_ageRow->Add(m_genderLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_ageRow->AddSpacer(kSmallGap);
    m_ageRow->Add(m_genderChoice, 0, wxALIGN_CENTER_VERTICAL, 0);
    AddWide(m_mainSizer, m_ageRow);

    m_descriptionLabel = label("translations/profile/description", "Description");
    m_descriptionText = field(TokenAt(m_tokens, kDescriptionToken), wxSize(-1, 4 * h),
                              wxTE_MULTILINE | wxVSCROLL);
    m_mainSizer->AddSpacer(kPartGap);
    AddWide(m_mainSizer, m_descriptionLabel);
    m_mainSizer->AddSpacer(kPartGap);
    AddWide(m_mainSizer, m_descriptionText);

    m_gameGrid = new wxFlexGridSizer(2, kGridRowGap, kGridColumnGap);
    m_gameGrid->AddGrowableCol(1);
    m_gameLabel = label("translations/profile/gamename", "Game name");
    m_lastPlayedLabel = label("translations/profile/lastplayed", "Last played");
    m_statisticLabel = label("translations/profile/statistics", "Statistic");
    m_gameChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    m_lastPlayedText = field(wxString(), wxDefaultSize, 0);
    m_periodChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    AddGridRow(m_gameGrid, m_gameLabel, m_gameChoice);
    AddGridRow(m_gameGrid, m_lastPlayedLabel, m_lastPlayedText);
    AddGridRow(m_gameGrid, m_statisticLabel, m_periodChoice);
    m_mainSizer->AddSpacer(kPartGap);
    AddWide(m_mainSizer, m_gameGrid);

    // Four columns hold two label and value pairs per row, and the label columns 0 and 2 take the
    // extra width.
    m_statsGrid = new wxFlexGridSizer(4, kGridRowGap, kGridColumnGap);
    m_statsGrid->AddGrowableCol(0);
    m_statsGrid->AddGrowableCol(2);
    m_victoriesLabel = label("translations/profile/victories", "Victories");
    m_defeatsLabel = label("translations/profile/defeats", "Defeats");
    m_disconnectsLabel = label("translations/profile/disconnects", "Disconnects");
    m_positionLabel = label("translations/profile/position", "Position");
    m_rankLabel = label("translations/profile/rank", "Rank");
    m_victoriesText = field(wxString(), narrow, wxTE_CENTRE);
    m_defeatsText = field(wxString(), narrow, wxTE_CENTRE);
    m_disconnectsText = field(wxString(), narrow, wxTE_CENTRE);
    m_positionText = field(wxString(), narrow, wxTE_CENTRE);
    m_rankText = field(wxString(), narrow, wxTE_CENTRE);
    // The grid fills row by row, so this order gives victories beside position, defeats beside
    // rank, and disconnects alone on the last row.
    const std::pair<wxStaticText*, wxTextCtrl*> statsCells[] = {
        {m_victoriesLabel, m_victoriesText},     {m_positionLabel, m_positionText},
        {m_defeatsLabel, m_defeatsText},         {m_rankLabel, m_rankText},
        {m_disconnectsLabel, m_disconnectsText},
    };
    for (const auto& cell : statsCells)
    {
        m_statsGrid->Add(cell.first, 1, wxALIGN_CENTER_VERTICAL, 0);
        m_statsGrid->Add(cell.second, 1, wxEXPAND | wxALL, 0);
    }
    m_mainSizer->AddSpacer(kPartGap);
    AddWide(m_mainSizer, m_statsGrid);

    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // As wxID_CANCEL this button closes through OnCancel and answers Escape too; it reads OK on
    // someone else's profile and Cancel on one's own.
    m_closeButton = new wxButton(this, wxID_CANCEL, Text(language, "translations/ok", "OK"),
                                 wxDefaultPosition, wxDefaultSize, 0);
    m_closeButton->SetDefault();
    m_closeButton->SetFocus();
    m_buttonRow->Add(m_closeButton, 1, wxEXPAND | wxALL, 0);

    if (ownProfile)
    {
        m_closeButton->SetLabel(Text(language, "translations/cancel", "Cancel"));
        m_buttonRow->AddSpacer(kSmallGap);
        m_applyButton = new wxButton(this, wxID_OK, Text(language, "translations/apply", "Apply"),
                                     wxDefaultPosition, wxDefaultSize, 0);
        // These calls come after the close button's, so on the own profile Apply becomes the
        // default and takes the focus.
        m_applyButton->SetDefault();
        m_applyButton->SetFocus();
        m_buttonRow->Add(m_applyButton, 1, wxEXPAND | wxALL, 0);
        // Name, status and the statistics stay read-only; the name is sent back exactly as the
        // reply gave it.
        for (wxTextCtrl* editable : {m_emailText, m_icqText, m_placeText, m_ageText, m_descriptionText})
            editable->SetEditable(true);
        LimitTextLength(m_descriptionText, kDescriptionMaxLength);
    }

    m_mainSizer->AddSpacer(kPartGap);
    AddWide(m_mainSizer, m_buttonRow);
    m_mainSizer->AddSpacer(kPartGap);

    // With the figures in whois_tokens.cpp the first block needs 47 tokens and each further one
    // 37: 83 tokens give 1 block, 84 give 2.
    const size_t blocks = StatisticsBlockCount(m_tokens.size());
    if (blocks == 0)
    {
        // Without a whole block the choices stay empty, so OnChoiceSelected's selection guards
        // return and the disabled fields stay blank.
        wxWindow* const statistics[] = {m_gameChoice,    m_lastPlayedText, m_periodChoice,
                                        m_victoriesText, m_defeatsText,    m_disconnectsText,
                                        m_positionText,  m_rankText};
        for (wxWindow* statistic : statistics)
            statistic->Enable(false);
    }
    else
    {
        // The entries' order is the period index StatisticsTokenIndices reads, 7 tokens apart
        // within a block.
        m_periodChoice->Append(Text(language, "translations/profile/all", "All"));
        m_periodChoice->Append(Text(language, "translations/profile/week", "Week"));
        m_periodChoice->Append(Text(language, "translations/profile/month", "Month"));
        m_periodChoice->Append(Text(language, "translations/profile/previousweek", "Previous Week"));
        m_periodChoice->Append(Text(language, "translations/profile/previousmonth", "Previous Month"));
        m_periodChoice->SetSelection(0);
        for (size_t g = 0; g < blocks; ++g)
            m_gameChoice->Append(GameNameForId(m_tokens[kProfileHeadTokens + kStatsBlockTokens * g]));
        m_gameChoice->SetSelection(0);
        wxCommandEvent unused;
        // Called directly with a dummy event, so the fields show the first game's "All" figures
        // before the window appears.
        OnChoiceSelected(unused);
    }

    SetSizer(m_mainSizer);
    SetInitialSize(wxDefaultSize);
    SetAutoLayout(true);
    // With wxSIZE_AUTO the -1 height takes the best size worked out from the sizer, while the
    // width is fixed at 19h + 52.
    SetSize(-1, -1, 19 * h + 52, -1, wxSIZE_AUTO);
    // Its width is set above on purpose; only the height follows the shown layout.
    RefitWhenShown(this, wxVERTICAL);
}

void WhoisDialog::OnChoiceSelected(wxCommandEvent&)
{
    // A reply holding exactly the head has no statistics at all.
    if (m_tokens.size() == kProfileHeadTokens)
        return;
    const int game = m_gameChoice->GetSelection();
    const int period = m_periodChoice->GetSelection();
    // Only whole blocks are listed, so a valid selection never reaches past the list.
    if (game == wxNOT_FOUND || period == wxNOT_FOUND ||
        size_t(game) >= StatisticsBlockCount(m_tokens.size()) || period >= kStatsPeriods)
        return;
    // With 37 tokens a block, game 1 and period 2 give n = 37 + 14 + 13 = 64: victories 64,
    // defeats 65, disconnects 66, position 68, rank 69, and last played 37 + 12 = 49.
    const StatisticsIndices at = StatisticsTokenIndices(size_t(game), size_t(period));
    // FormatLastPlayed gives an empty text for a token that is not a number or lies outside its
    // day range, otherwise the local date and time as dd.mm.yyyy hh:mm:ss.
    m_lastPlayedText->SetValue(FormatLastPlayed(TokenAt(m_tokens, at.lastPlayed)));
    m_victoriesText->SetValue(TokenAt(m_tokens, at.victories));
    m_defeatsText->SetValue(TokenAt(m_tokens, at.defeats));
    m_disconnectsText->SetValue(TokenAt(m_tokens, at.disconnects));
    m_positionText->SetValue(TokenAt(m_tokens, at.position));
    m_rankText->SetValue(TokenAt(m_tokens, at.rank));
}

void WhoisDialog::OnApply(wxCommandEvent&)
{
    // Without a connected socket the window closes and the edits are dropped unsent.
    if (m_socket == nullptr || !m_socket->IsConnected())
    {
        Destroy();
        return;
    }
    // Email and place lose tabs and line feeds, while the description keeps line feeds, and
    // EscapePercent is then applied to all three.
    const wxString email = PrepareUpdateText(m_emailText->GetValue(), false);
    const wxString place = PrepareUpdateText(m_placeText->GetValue(), false);
    const wxString description = PrepareUpdateText(m_descriptionText->GetValue(), true);
    // The fields show what is sent until the window disappears. The command is built from
    // the prepared texts, not read back: escaping can lengthen the description beyond
    // the field's limit, and the field would cut it.
    m_emailText->SetValue(email);
    m_placeText->SetValue(place);
    m_descriptionText->SetValue(description);

    // Each argument is quoted after "/update". ICQ must start with a number that fits 32 signed
    // bits and is sent as -1 otherwise; age must be a whole number from 0 to 99 and goes out as
    // two digits (7 as "07"), anything else as -1.
    const wxString command =
        BuildUpdateCommand(m_nameText->GetValue(), email, m_icqText->GetValue(), place,
                           m_ageText->GetValue(), m_genderChoice->GetSelection() - 1, description);
    // A client command: its code-page bytes and a NUL, in one write.
    std::string framed = ToLobbyBytes(command);
    framed.push_back('\0');
    m_socket->Write(framed.data(), framed.size());
    // The window is modeless, so Destroy closes it; wxWidgets deletes it later, and nothing after
    // this call may use its members.
    Destroy();
}

void WhoisDialog::OnCancel(wxCommandEvent&)
{
    // Closing by this button or by Escape sends nothing and drops any edits.
    Destroy();
}
