#pragma once

#include <QMainWindow>
#include <QPointer>
#include <optional>

#include "ChildWindow.h"

class QAction;
class QMdiArea;

// The main window: hosts the Display and Data entry windows, brings the program up and
// takes it down. Its menu bar shows the active child window's menus.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    // The running program's main window, or nullptr.
    static frmMain* instance();
    // Whether start-up (MDIForm_Load) is under way.
    static bool isLoading();

    QMdiArea* mdiArea() const { return m_area; }

    // Start-up: place the window, read the settings, open the database and fill the lookup
    // lists, show the tip and the introduction when due, open the first two child windows.
    void MDIForm_Load();
    // Shutdown: save the place and the current database file, close every window. False when
    // a window stayed open (it could not write what was typed in it).
    bool MDIForm_Unload();

    // Open a window on gstrDatabasePath once it passed Open File's check.
    void mnuMDisplay_Click();
    void mnuMEnter_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showMenusOf(MenuBarWindow* window);
    void childActivated();
    void openOnCurrentFile(void (*newWindow)());
    // Start-up's message for a file it cannot open: the error, and the way out when the file's
    // folder is missing.
    void refuseStartupFile(const QString& description);

    QMdiArea* m_area;
    QAction* mnuMDisplay;
    QAction* mnuMEnter;
    bool m_unloaded = false;
    bool m_listsFilled = false; // start-up filled the lookup lists from its file
    // The default file, which Display and Enter data open in place of a start-up file whose
    // folder is missing; spent by their first use.
    std::optional<QString> m_lostFolderStandIn;
    QPointer<ChildWindow> m_lastActive;
    QPointer<MenuBarWindow> m_menusShown; // whose entries the bar shows (none: the main's own)
};

// Closes every loaded window, newest first, the main window last. A window that refuses to
// close (an edit it could not write) stops the sweep there: false, and the program goes on.
bool ExitProgram();
