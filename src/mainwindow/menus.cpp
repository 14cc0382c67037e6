// The menu bar, the event table, and the two small control handlers that belong to
// the window itself.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/settings_file.h"

// Row order is the menu bar's order. An item's menu field indexes this table, BuildMenus hands
// menus 0 to 4 to the session, user, view, settings and help members in this order, and
// RelabelMenus finds each title by the same position. Each key is looked up in the language file,
// with the English text as the fallback.
const MenuTitleSpec kMenuTitles[kMenuCount] = {
    {"translations/menus/vexo", "Vexo"},
    {"translations/menus/user", "User"},
    {"translations/menus/view", "View"},
    {"translations/menus/settings", "Settings"},
    {"translations/menus/help", "?"},
};

// Rows are appended in order, so a menu's items stand in the order of their rows, and
// separatorBefore puts a line above the item, as above Exit and About. The menu field must lie in
// 0 to kMenuCount-1, since BuildMenus indexes its array with it directly. The kind makes Freeze
// Chat and the three Settings switches check items.
const MenuItemSpec kMenuItems[kMenuItemCount] = {
    {ID_LOGIN_AS, 0, "translations/menus/vexo/loginas", "Login as...", wxITEM_NORMAL, false},
    {ID_LOGOUT, 0, "translations/menus/vexo/logout", "Logout", wxITEM_NORMAL, false},
    {ID_EXIT, 0, "translations/menus/vexo/exit", "Exit", wxITEM_NORMAL, true},
    {ID_USER_INFORMATION, 1, "translations/menus/user/profile", "Userinformation...", wxITEM_NORMAL, false},
    {ID_SLAP, 1, "translations/menus/user/slap", "Slap...", wxITEM_NORMAL, false},
    {ID_IGNORE, 1, "translations/menus/user/ignore", "Ignore", wxITEM_NORMAL, false},
    {ID_IGNORE_LIST, 1, "translations/menus/user/ignorelist", "Ignorelist...", wxITEM_NORMAL, true},
    {ID_SAVE_CHAT, 2, "translations/menus/view/savechathistory", "Save Chat...", wxITEM_NORMAL, false},
    {ID_FREEZE_CHAT, 2, "translations/menus/view/freezechathistory", "Freeze Chat", wxITEM_CHECK, false},
    {ID_DELETE_CHAT, 2, "translations/menus/view/deletechathistory", "Delete Chat", wxITEM_NORMAL, false},
    {ID_SELECT_COLOUR, 2, "translations/menus/view/selectcolor", "Select Color...", wxITEM_NORMAL, true},
    {ID_MANUAL_COLOUR, 2, "translations/menus/view/manualcolorcode", "Manual Color...", wxITEM_NORMAL, false},
    {ID_AUTO_LOGIN, 3, "translations/menus/settings/autologinaccount", "Activate AutoLogin for this Account", wxITEM_CHECK, false},
    {ID_SOUND_ON_BEEP, 3, "translations/menus/settings/soundonbeep", "Play sound on beep", wxITEM_CHECK, false},
    {ID_DISABLE_SLAPS, 3, "translations/menus/settings/disableslaps", "Disable Slaps", wxITEM_CHECK, false},
    {ID_CHANGE_FONT, 3, "translations/menus/settings/changefont", "Change Font...", wxITEM_NORMAL, true},
    {ID_SELECT_LANGUAGE, 3, "translations/menus/settings/selectlanguage", "Select Language...", wxITEM_NORMAL, false},
    {ID_ONLINE_README, 4, "translations/menus/help/onlinereadme", "Online Readme", wxITEM_NORMAL, false},
    {ID_MAIL_BUGS, 4, "translations/menus/help/mailbugs", "Mail Bugs", wxITEM_NORMAL, false},
    {ID_ABOUT, 4, "translations/menus/help/about", "About Vexo 2.1...", wxITEM_NORMAL, true},
};

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CHOICE(wxID_ANY, MainFrame::OnChannelChosen)
    EVT_LISTBOX(wxID_ANY, MainFrame::OnUserSelectionChanged)
    EVT_CHECKBOX(wxID_ANY, MainFrame::OnUserSelectionChanged)
    EVT_LISTBOX_DCLICK(wxID_ANY, MainFrame::OnUserInformation)
    EVT_TEXT_ENTER(wxID_ANY, MainFrame::OnInputEnter)
    EVT_TEXT(wxID_ANY, MainFrame::OnInputChanged)
    EVT_SOCKET(ID_SOCKET, MainFrame::OnSocketEvent)
    EVT_IDLE(MainFrame::OnIdle)
    EVT_MENU(ID_LOGIN_AS, MainFrame::OnLoginAs)
    EVT_MENU(ID_LOGOUT, MainFrame::OnLogout)
    EVT_MENU(ID_EXIT, MainFrame::OnExit)
    EVT_MENU(ID_USER_INFORMATION, MainFrame::OnUserInformation)
    EVT_MENU(ID_SLAP, MainFrame::OnSlap)
    EVT_MENU(ID_IGNORE, MainFrame::OnIgnore)
    EVT_MENU(ID_IGNORE_LIST, MainFrame::OnIgnoreList)
    EVT_MENU(ID_SAVE_CHAT, MainFrame::OnSaveChat)
    EVT_MENU(ID_FREEZE_CHAT, MainFrame::OnFreezeChat)
    EVT_MENU(ID_DELETE_CHAT, MainFrame::OnDeleteChat)
    EVT_MENU(ID_SELECT_COLOUR, MainFrame::OnSelectColour)
    EVT_MENU(ID_MANUAL_COLOUR, MainFrame::OnManualColour)
    EVT_MENU(ID_AUTO_LOGIN, MainFrame::OnAutoLogin)
    EVT_MENU(ID_SOUND_ON_BEEP, MainFrame::OnSoundOnBeep)
    EVT_MENU(ID_DISABLE_SLAPS, MainFrame::OnDisableSlaps)
    EVT_MENU(ID_CHANGE_FONT, MainFrame::OnChangeFont)
    EVT_MENU(ID_SELECT_LANGUAGE, MainFrame::OnSelectLanguage)
    EVT_MENU(ID_ONLINE_README, MainFrame::OnOnlineReadme)
    EVT_MENU(ID_MAIL_BUGS, MainFrame::OnMailBugs)
    EVT_MENU(ID_ABOUT, MainFrame::OnAbout)
wxEND_EVENT_TABLE()
// clang-format on

void MainFrame::BuildMenus()
{
    // Plain pointers: each menu passes to the bar when it is appended, and the bar, once set on
    // the frame, owns them.
    wxMenu* menus[kMenuCount];
    for (auto& menu : menus)
        menu = new wxMenu;
    m_sessionMenu = menus[0];
    m_userMenu = menus[1];
    m_viewMenu = menus[2];
    m_settingsMenu = menus[3];
    m_helpMenu = menus[4];

    for (const MenuItemSpec& item : kMenuItems)
    {
        wxMenu* menu = menus[item.menu];
        if (item.separatorBefore)
            menu->AppendSeparator();
        // The help string is empty. Ticking an item has to come after Append, because Check finds
        // the item by its id in this menu.
        menu->Append(item.id, Tr(item.key, item.fallback), wxString(), item.kind);
        // Only the beep and slap switches start from the settings file; Auto Login and Freeze Chat
        // always start unticked. A missing entry, or one that is no whole number, reads as 0 and
        // leaves the item unticked. Any other number ticks it, so "enablebeep=1" and
        // "enablebeep=-3" both do.
        if (item.id == ID_SOUND_ON_BEEP)
            menu->Check(ID_SOUND_ON_BEEP, ReadWholeNumber(*m_config, "enablebeep", 0) != 0);
        else if (item.id == ID_DISABLE_SLAPS)
            menu->Check(ID_DISABLE_SLAPS, ReadWholeNumber(*m_config, "disableslaps", 0) != 0);
    }

    // The bar is made only once every item is in, and each title is read through Tr just as the
    // items are.
    m_menuBar = new wxMenuBar;
    for (int i = 0; i < kMenuCount; ++i)
        m_menuBar->Append(menus[i], Tr(kMenuTitles[i].key, kMenuTitles[i].fallback));
    SetMenuBar(m_menuBar);
}

// SetLabel on the bar looks each id up across all five menus, so the rows' menu field is not
// needed here. The labels come from whatever language m_language now holds, and check states stay
// as they are.
void MainFrame::RelabelMenus()
{
    for (const MenuItemSpec& item : kMenuItems)
        m_menuBar->SetLabel(item.id, Tr(item.key, item.fallback));
    // Positions 0 to 4 are the menus in the order BuildMenus appended them, which matches the
    // title rows by index.
    for (int i = 0; i < kMenuCount; ++i)
        m_menuBar->SetMenuLabel(static_cast<size_t>(i), Tr(kMenuTitles[i].key, kMenuTitles[i].fallback));
}

void MainFrame::OnChannelChosen(wxCommandEvent&)
{
    // The selected channel name goes between double quotes exactly as the choice shows it.
    SendCommand("/join \"" + m_channelChoice->GetStringSelection() + "\"");
    m_whisperBox->SetValue(false);
    m_userList->DeselectAll();
    m_inputLine->SetFocus();
}

// Bound with wxID_ANY to every list box selection and every checkbox click, the whisper box
// included. While no user is selected the whisper box is unticked again, so ticking it with an
// empty selection undoes itself at once.
void MainFrame::OnUserSelectionChanged(wxCommandEvent&)
{
    wxArrayInt selections;
    if (m_userList->GetSelections(selections) == 0)
        m_whisperBox->SetValue(false);
    m_inputLine->SetFocus();
    // A click's selection is reported while the list handles the press, and the list
    // takes the focus when it is done with it; typed keys would go to its search and
    // Return to the user under the cursor. The focus moves again once that is over.
    CallAfter([this] { m_inputLine->SetFocus(); });
}
