// Construction of the main window, its layout, and the geometry kept across runs.
#include "mainwindow/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/chat_writer.h"
#include "mainwindow/ids.h"
#include "mainwindow/settings_file.h"
#include "platform/chat_view_copy.h"
#include "platform/icon.h"
#include "platform/list_selection.h"

namespace
{
// Shared by the channel choice, both list boxes and the chat view; the window itself gets a
// lighter background.
const wxColour kWindowBackground(212, 208, 200);
const wxColour kListBackground(31, 48, 56);
const wxColour kListForeground(140, 158, 180);
const wxSize kListBoxSize(200, 200);
// Sorted lists with extended selection, so control- and shift-clicks pick several users at once.
constexpr int kListBoxStyle = wxLB_SORT | wxLB_EXTENDED | wxBORDER_STATIC;
} // namespace

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
{
    Create(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE);

    // The settings and language objects must exist before anything below reads geometry, fonts or
    // translated labels; the result is true only on a first start.
    const bool firstStart = OpenConfigurations();

    // The plain size and position are set first, so that a window maximized from the stored flag
    // still un-maximizes to the stored rectangle.
    RestoreGeometry();
    if (ReadWholeNumber(*m_config, "layout/maximized", 0) != 0)
        Maximize(true);

    SetIcon(LoadWindowIcon());

    CreateStatusBar();
    SetStatusText(Tr("translations/statusbar/notconnected", "Not connected"));

    // The chat font starts as the default GUI font, and each stored setting overrides only its own
    // part of it.
    wxFont chatFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (m_config->Exists("layout/fontface"))
    {
        // The toolkit empties a font whose face is not installed here (a settings file
        // brought from another machine): the default face stays instead.
        wxFont withFace = chatFont;
        if (withFace.SetFaceName(m_config->Read("layout/fontface", wxString())))
            chatFont = withFace;
    }
    if (m_config->Exists("layout/fontsize"))
    {
        // At size 0 the toolkit draws no text at all (Windows takes 0 as the default
        // size): a size below 1, or one that is no whole number, keeps the default.
        const int pointSize = ReadWholeNumber(*m_config, "layout/fontsize", 0);
        if (pointSize > 0)
            chatFont.SetPointSize(pointSize);
    }
    // Initial and chosen font are the same at start, so the font dialog opens on the font in use.
    m_fontData.SetInitialFont(chatFont);
    m_fontData.SetChosenFont(chatFont);
    m_fontData.EnableEffects(false);

    SetBackgroundColour(kWindowBackground);
    // The HTML log starts with its header here; the export adds the footer only when it writes the
    // file.
    m_htmlLog = kHtmlLogHeader;

    BuildMenus();

    m_topSizer = new wxBoxSizer(wxHORIZONTAL);
    m_leftSizer = new wxBoxSizer(wxVERTICAL);
    m_rightSizer = new wxBoxSizer(wxVERTICAL);
    m_inputSizer = new wxBoxSizer(wxHORIZONTAL);

    // Controls created from here on inherit the chat font from the window.
    SetFont(wxFont(m_fontData.GetChosenFont()));

    m_channelChoice = new wxChoice(this, ID_CHANNEL_CHOICE, wxDefaultPosition, wxDefaultSize,
                                   0, nullptr, wxBORDER_STATIC);
    m_channelChoice->SetBackgroundColour(kListBackground);
    m_channelChoice->SetForegroundColour(kListForeground);

    m_userList = new wxListBox(this, ID_USER_LIST, wxDefaultPosition, kListBoxSize, 0, nullptr,
                               kListBoxStyle);
    m_userList->SetBackgroundColour(kListBackground);
    m_userList->SetForegroundColour(kListForeground);
    // A control- or shift-click must select also when the input line has the focus, as
    // it has after every change of the selection.
    FocusListOnPress(*m_userList);

    m_ignoredList = new wxListBox(this, ID_IGNORED_LIST, wxDefaultPosition, kListBoxSize, 0,
                                  nullptr, kListBoxStyle);
    m_ignoredList->SetBackgroundColour(kListBackground);
    m_ignoredList->SetForegroundColour(kListForeground);
    // Hidden at start: it takes the same slot and stretch as the user list, so the two can be
    // swapped in place.
    m_ignoredList->Show(false);

    m_chatView = new wxTextCtrl(this, ID_CHAT_VIEW, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_RICH | wxTE_RICH2 | wxTE_MULTILINE | wxTE_READONLY |
                                    wxBORDER_STATIC);
    m_chatView->SetBackgroundColour(kListBackground);
    CopyViewTextFrom(*m_chatView,
                     [this](const wxString& shown, long from) { return ChatAsReceived(shown, from); });

    m_inputLine = new wxTextCtrl(this, ID_INPUT_LINE, wxString(), wxDefaultPosition,
                                 wxDefaultSize, wxWANTS_CHARS | wxTE_PROCESS_ENTER);

    m_whisperBox = new wxCheckBox(this, ID_WHISPER_BOX, Tr("translations/whisper", "Whisper"));

    m_socket = new wxSocketClient(wxSOCKET_NONE);
    m_socket->SetEventHandler(*this, ID_SOCKET);
    // Input, output, connection and loss notifications all reach this frame as socket events with
    // ID_SOCKET, once Notify is on.
    m_socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_OUTPUT_FLAG | wxSOCKET_CONNECTION_FLAG |
                        wxSOCKET_LOST_FLAG);
    m_socket->Notify(true);

    if (firstStart)
    {
        // The language handler needs an event only to match its signature; it runs after the
        // controls exist and before the layout is built.
        wxCommandEvent none(wxEVT_NULL, 0);
        OnSelectLanguage(none);
    }

    // The left column keeps its best width, while the chat side takes all the width the window
    // gains.
    m_topSizer->Add(m_leftSizer, 0, wxEXPAND | wxALL, 3);
    m_topSizer->Add(m_rightSizer, 1, wxEXPAND | wxALL, 3);
    m_leftSizer->Add(m_channelChoice, 0, wxEXPAND | wxALL, 0);
    m_leftSizer->AddSpacer(3);
    m_leftSizer->Add(m_userList, 1, wxEXPAND | wxALL, 0);
    m_leftSizer->Add(m_ignoredList, 1, wxEXPAND | wxALL, 0);
    m_rightSizer->Add(m_chatView, 1, wxEXPAND | wxALL, 0);
    m_rightSizer->AddSpacer(1);
    m_rightSizer->Add(m_inputSizer, 0, wxEXPAND | wxALL, 0);
    m_inputSizer->Add(m_inputLine, 1, wxEXPAND | wxALL, 0);
    m_inputSizer->AddSpacer(3);
    m_inputSizer->Add(m_whisperBox, 0, wxEXPAND | wxALL, 0);

    RunAutoLogin();

    SetSizer(m_topSizer, true);
    SetAutoLayout(true);
    m_inputLine->SetFocus();
}

MainFrame::~MainFrame()
{
    // The geometry is written into the settings before SaveConfiguration, or it would not reach
    // the file.
    StoreGeometry();
    if (m_socket->IsConnected())
        m_socket->Close();
    SaveConfiguration();

    // The socket may still have notifications queued for this window.
    m_socket->Notify(false);
    m_socket->Destroy();
    // The language configuration can be the settings object itself, and deleting it as well would
    // free the same object twice.
    if (m_language != m_config)
        delete m_language;
    delete m_config;
}

void MainFrame::RestoreGeometry()
{
    const wxSize display = wxGetDisplaySize();
    const int W = display.GetWidth();
    const int H = display.GetHeight();
    // A stored -1 lets wxSIZE_AUTO pick the position; any other value outside 0 to the display
    // size falls back to 0, e.g. x 2000 on a 1920 display.
    int x = ReadWholeNumber(*m_config, "layout/x", -1);
    if (x < -1 || x > W)
        x = 0;
    int y = ReadWholeNumber(*m_config, "layout/y", -1);
    if (y < -1 || y > H)
        y = 0;
    // Compared against the room left, so that no stored size can overflow the sum.
    int width = ReadWholeNumber(*m_config, "layout/width", 720);
    // With x 1500 on a 1920 display, a stored width of 720 leaves only 420, so -1 lets the toolkit
    // choose the width instead.
    if (width > W - x)
        width = -1;
    int height = ReadWholeNumber(*m_config, "layout/height", 480);
    if (height > H - y)
        height = -1;
    SetSize(x, y, width, height, wxSIZE_AUTO);
}

void MainFrame::StoreGeometry()
{
    int x = 0, y = 0, width = 0, height = 0;
    GetPosition(&x, &y);
    GetSize(&width, &height);
    // While maximized only the flag is written: the last un-maximized position and size stay
    // stored, and the next start restores them under the maximized window.
    if (IsMaximized())
    {
        m_config->Write("layout/maximized", 1L);
        return;
    }
    m_config->Write("layout/maximized", 0L);
    m_config->Write("layout/x", static_cast<long>(x));
    m_config->Write("layout/y", static_cast<long>(y));
    m_config->Write("layout/width", static_cast<long>(width));
    m_config->Write("layout/height", static_cast<long>(height));
}
