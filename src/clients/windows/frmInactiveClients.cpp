/*
 * A modal dialog with two modes in one window. List mode shows active clients beside inactive
 * ones. Clicking an active client, or pressing Enter on it, asks for confirmation and a closure
 * date, moves the client through ClientDeactivation, then updates both lists and the shared client
 * lookup list. Record mode shows inactive client records in bound boxes under a data control, with
 * Save writing the pending edit. setMode switches the visible half and the menu items, and
 * Form_Load must succeed before the dialog is shown, since it opens m_db and fills both lists.
 */
#include "frmInactiveClients.h"

#include "ClientRecord.h"
#include "clients/logic/ClientDeactivation.h"
#include "clients/logic/RecordRules.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ListRefill.h"
#include "core/windows/frmMain.h"
#include "frmDatePicker.h"
#include "platform/base/AppError.h"
#include "platform/base/BusyCursor.h"
#include "platform/database/DataControl.h"
#include "platform/widgets/DataNavigator.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ModalWindows.h"
#include "platform/widgets/RecordScrollBar.h"
#include "platform/widgets/SortedItems.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowParts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using BoxTable::cell;
using BoxTable::Shape;

// The table whose field limits ClientRecord::build checks each write against.
const QString Table = QStringLiteral("Inactive Clients");
// Sorted by last name, then first name, so the MoveLast in Display inactive lands on the last
// client alphabetically.
const QString RecordSource =
    QStringLiteral("SELECT * FROM [Inactive Clients] ORDER BY [Inactive Client Last Name], "
                   "[Inactive Client First Name]");

// The boxes of record mode in a grid of six columns: full width, halves and thirds. Only the
// type of claim takes many lines, in a box that scrolls; a line break that a one-line box
// shows as a blank stays in its text.
constexpr BoxTable::Part Boxes[] = {
    {1, "Frame1(0)", "First Address Line", "Text1(0)", Shape::Line, cell(0, 0, 1, 6),
     "Inactive Client First Address"},
    {1, "Frame1(1)", "Second Address Line", "Text1(1)", Shape::Line, cell(1, 0, 1, 6),
     "Inactive Client Second Address"},
    {1, "Frame1(2)", "Third Address Line", "Text1(2)", Shape::Line, cell(2, 0, 1, 6),
     "Inactive Client Third Address"},
    {1, "Frame1(3)", "City/Town", "Text1(3)", Shape::Line, cell(3, 0, 1, 2),
     "Inactive Client City"},
    {1, "Frame1(4)", "State", "Text1(4)", Shape::Line, cell(3, 2, 1, 2), "Inactive Client State"},
    {1, "Frame1(5)", "Zip Code", "MaskEdBox1", Shape::Mask, cell(3, 4, 1, 2),
     "Inactive Client Zip Code", "#####-####"},
    {1, "Frame1(6)", "Home Telephone", "MaskEdBox2(0)", Shape::Mask, cell(4, 0, 1, 3),
     "Inactive Client Home Telephone", "(###) ###-####"},
    {1, "Frame1(7)", "Work Telephone", "MaskEdBox2(1)", Shape::Mask, cell(4, 3, 1, 3),
     "Inactive Client Work Telephone", "(###) ###-####"},
    {1, "Frame1(8)", "Email Address", "Text1(5)", Shape::Line, cell(5, 0, 1, 6),
     "Inactive Client Email Address"},
    {1, "Frame1(9)", "Type of Claim/Notes", "Text1(6)", Shape::Text, cell(6, 0, 1, 6),
     "Inactive Client Claim Type"},
    {1, "Frame1(10)", "Retainer Terms", "Text1(7)", Shape::Line, cell(7, 0, 1, 3),
     "Inactive Client Retainer Terms"},
    {1, "Frame1(11)", "Referrer", "Text1(8)", Shape::Line, cell(7, 3, 1, 3),
     "Inactive Client Referrer"},
    {1, "Frame1(12)", "Retainer Date", "DTPicker1", Shape::Picker, cell(8, 0, 1, 3),
     "Inactive Client Retainer Date", "M/d/yyyy"},
    {1, "Frame1(13)", "Case Closure Date", "DTPicker2", Shape::Picker, cell(8, 3, 1, 3),
     "Inactive Client Case Closed Date", "M/d/yyyy"},
};

// Record mode has one tab, without a caption.
const char* const TabCaptions[] = {""};

// A list item carries its client's last and first name as stored.
ListItem clientOf(const QListWidgetItem* item) {
    // The names are stored as a string list under UserRole; a missing entry becomes an empty
    // string through value().
    const QStringList names = item->data(Qt::UserRole).toStringList();
    return {item->text(), names.value(0), names.value(1)};
}

void fillClients(QListWidget* list, const QList<ListItem>& clients) {
    // texts and names stay parallel, index for index, as fillSorted takes them.
    QStringList texts;
    QVariantList names;
    for (const ListItem& c : clients) {
        texts << c.text;
        // Last name before first name, the order clientOf reads back.
        names << QStringList{c.last, c.first};
    }
    fillSorted(list, texts, names);
}

QLabel* newLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

void frmInactiveClients::showModal() {
    // The dialog lives on the stack and is gone once exec returns; if loading fails, no window is
    // shown.
    frmInactiveClients window(frmMain::instance());
    if (window.Form_Load())
        ModalWindows::exec(window);
}

frmInactiveClients::frmInactiveClients(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInactiveClients"));
    setWindowTitle(QStringLiteral("Inactive Clients"));
    setSizeGripEnabled(true);

    ListMode = new QWidget(this);
    Label1 = newLabel(ListMode, "Label1", QStringLiteral("Active Clients"));
    Label2 = newLabel(ListMode, "Label2", QStringLiteral("Inactive Clients"));
    List1 = newList(ListMode, "List1");
    List1->setToolTip(QStringLiteral("Click on an active client to send it to the inactive client "
                                     "list"));
    List2 = newList(ListMode, "List2");
    auto* lists = new QGridLayout(ListMode);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 1);
    lists->addWidget(List1, 1, 0);
    lists->addWidget(List2, 1, 1);

    RecordMode = new QWidget(this);
    TabStrip1 = new QTabWidget(RecordMode);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // RecordMode is the bars' parent, so the scroll bar and navigator hide along with record mode.
    // The scroll bar runs to 100.
    const ClientRecord::Parts parts = ClientRecord::build(
        this, RecordMode, Table, Boxes, TabStrip1, ClientRecord::addPages(TabStrip1, TabCaptions),
        100, QStringLiteral("Inactive Client Data Navigator"));
    Adodc1 = parts.control;
    m_bound = parts.boxes;
    HScroll1 = parts.scrollBar;
    Adodc1Navigator = parts.navigator;
    RecordRules::nameRecords(*Adodc1, QStringLiteral("Inactive Client Last Name"),
                             QStringLiteral("Inactive Client First Name"));
    // Both pickers are looked up by field, so a changed field name in Boxes yields null here.
    DTPicker1 = qobject_cast<DateBox*>(boxOf(QStringLiteral("Inactive Client Retainer Date")));
    DTPicker2 = qobject_cast<DateBox*>(boxOf(QStringLiteral("Inactive Client Case Closed Date")));
    auto* record = new QVBoxLayout(RecordMode);
    record->setContentsMargins(0, 0, 0, 0);
    record->addWidget(TabStrip1, 1);
    record->addWidget(HScroll1);
    record->addWidget(Adodc1Navigator);

    auto* menuBar = new QMenuBar(this);
    mnuReturn = addMenuItem(menuBar, "mnuReturn", QStringLiteral("&Return"), this,
                            &frmInactiveClients::mnuReturn_Click);
    mnuSave = addMenuItem(menuBar, "mnuSave", QStringLiteral("&Save"), this,
                          &frmInactiveClients::mnuSave_Click);
    mnuDeactivateClient =
        addMenuItem(menuBar, "mnuDeactivateClient", QStringLiteral("&Deactivate Client"), this,
                    &frmInactiveClients::mnuDeactivateClient_Click);
    mnuDisplayInactiveClients =
        addMenuItem(menuBar, "mnuDisplayInactiveClients", QStringLiteral("Display inactive"), this,
                    &frmInactiveClients::mnuDisplayInactiveClients_Click);

    const int margin = Twips::toPixels(50);
    auto* layout = new QVBoxLayout(this);
    // No bottom margin: the navigator sits at the lower edge.
    layout->setContentsMargins(margin, margin, margin, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(ListMode, 1);
    // Both modes have stretch 1, but only one is visible at a time, so the visible one takes all
    // the room.
    layout->addWidget(RecordMode, 1);

    // A click and Enter (through the event filter) both end in List1_Click.
    connect(List1, &QListWidget::itemClicked, this, &frmInactiveClients::List1_Click);
    List1->installEventFilter(this);
    connect(Adodc1, &DataControl::moveComplete, this, &frmInactiveClients::Adodc1_MoveComplete);
    connect(Adodc1, &DataControl::error, this, &frmInactiveClients::Adodc1_Error);

    resize(Twips::toPixels(8400), Twips::toPixels(10800));
    // The dialog starts in list mode even before Form_Load runs.
    setMode(Mode::List);
}

frmInactiveClients::~frmInactiveClients() = default;

QWidget* frmInactiveClients::boxOf(const QString& field) const {
    const BoxTable::Made* made = m_bound.ofField(field);
    return made ? made->box : nullptr;
}

QGroupBox* frmInactiveClients::frameOf(const QString& field) const {
    const BoxTable::Made* made = m_bound.ofField(field);
    return made ? made->frame : nullptr;
}

bool frmInactiveClients::Form_Load() {
    if (const QWidget* main = parentWidget()) {
        // 200 twips down and right of the main window.
        const int offset = Twips::toPixels(200);
        move(main->pos() + QPoint(offset, offset));
    }
    // The shared caption plus an "s" completes the item's text.
    mnuDisplayInactiveClients->setText(QStringLiteral("Display inactive ") + gstrFrame1Caption +
                                       QStringLiteral("s"));
    // gstrRecordSource is shared. It holds this table's query only while loading and is restored
    // afterwards, even when loading fails.
    const QString savedSource = gstrRecordSource;
    gstrRecordSource = RecordSource;
    bool loaded = true;
    try {
        BusyCursor busy;
        // m_db stays open for later deactivations.
        m_db = Database::open(gstrDatabasePath);
        fillClients(List1, ListTables::read(m_db, MainLists::Clients));
        fillClients(List2, ClientDeactivation::inactiveClients(m_db));
        // open only sets the connection and query; rows are first read by the Refresh in Display
        // inactive.
        ClientRecord::open(Adodc1, gstrRecordSource);
    } catch (const AppError& e) {
        Dialogs::msgBox(e.description());
        loaded = false;
    }
    setMode(Mode::List);
    gstrRecordSource = savedSource;
    // False when opening the database, reading either list or opening the control threw.
    return loaded;
}

void frmInactiveClients::setMode(Mode mode) {
    // m_mode is what List1_Click checks.
    m_mode = mode;
    const bool list = mode == Mode::List;
    ListMode->setVisible(list);
    RecordMode->setVisible(!list);
    // List mode enables only Display inactive; record mode enables Deactivate Client and Save.
    mnuDeactivateClient->setEnabled(!list);
    mnuDisplayInactiveClients->setEnabled(list);
    mnuSave->setEnabled(!list);
}

void frmInactiveClients::mnuDeactivateClient_Click() {
    // What was typed in record mode is written before the lists are shown, or stays.
    if (!Adodc1->Update())
        return;
    setMode(Mode::List);
}

void frmInactiveClients::mnuDisplayInactiveClients_Click() {
    // Record mode is shown first, so an empty or failed read still shows it, with every command
    // but Return switched off.
    setMode(Mode::Record);
    // Read again, so that the clients moved meanwhile take their places.
    if (!Adodc1->Refresh() || Adodc1->RecordCount() == 0) {
        mnuDeactivateClient->setEnabled(false);
        mnuDisplayInactiveClients->setEnabled(false);
        mnuSave->setEnabled(false);
        return;
    }
    // The move raises moveComplete, and Adodc1_MoveComplete puts the last client's name on the
    // tab.
    Adodc1->MoveLast();
}

void frmInactiveClients::Adodc1_MoveComplete(int) {
    try {
        const std::optional<QString> client =
            ClientRecord::arrive(*Adodc1, QStringLiteral("Inactive Client Last Name"),
                                 QStringLiteral("Inactive Client First Name"));
        if (!client)
            return;
        gstrClient = *client;
        TabStrip1->setTabText(0, gstrClient);
    } catch (const AppError& e) {
        // An AppError, for example from backToEnd, is reported with the control's position; the
        // dialog stays open.
        Dialogs::msgBox(e.description() + QLatin1Char(' ') +
                        QString::number(Adodc1->AbsolutePosition()));
    }
}

void frmInactiveClients::Adodc1_Error(int number, const QString& description) {
    // Every error the control reports is counted; writePending compares this count before and
    // after Update.
    ++m_errors;
    // A record another window changed or deleted is told in a message of its own.
    Dialogs::msgBox(DataControl::isWriteConflict(number)
                        ? description
                        : QStringLiteral("Error in data control module.") + description);
}

void frmInactiveClients::mnuSave_Click() {
    // With no records there is only the message; the dialog stays in record mode.
    if (Adodc1->RecordCount() == 0) {
        Dialogs::msgBox(RecordRules::noRecords());
        return;
    }
    // The question comes only after a write that succeeded; a refused write has said why and
    // what was typed stays.
    if (!RecordRules::writePending(*Adodc1, m_errors))
        return;
    // No returns to list mode; Yes stays on the record.
    if (Dialogs::msgBox(QStringLiteral("Database updated. Continue with Inactive ") +
                            gstrFrame1Caption + QStringLiteral("s window?"),
                        Dialogs::vbYesNo) == Dialogs::vbNo) {
        setMode(Mode::List);
        mnuSave->setEnabled(false);
    }
}

void frmInactiveClients::mnuReturn_Click() {
    reject();
}

// Return and Escape both come here, and each writes the pending edit first. A refused write keeps
// the dialog open with what was typed.
void frmInactiveClients::reject() {
    if (Adodc1->Update())
        QDialog::reject();
}

void frmInactiveClients::List1_Click() {
    // Clicks count only in list mode.
    if (m_mode != Mode::List)
        return;
    // The first selected item is taken, not the item that itemClicked passes.
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (chosen.isEmpty())
        return;
    moveClient(chosen.first());
}

void frmInactiveClients::moveClient(QListWidgetItem* item) {
    const ListItem client = clientOf(item);
    // gintScratch is the 1-based position of the comma, e.g. "Roe, Ann": indexOf gives 3, so 4. It
    // is 0 when there is no ", ".
    gstrClient = client.text;
    gintScratch = int(client.text.indexOf(QStringLiteral(", "))) + 1;
    gstrLastName = client.last;
    gstrFirstName = client.first;
    // gstrScratch holds the confirmation question shown next.
    gstrScratch = ClientDeactivation::confirmation(client);
    if (Dialogs::msgBox(gstrScratch, Dialogs::vbYesNo, QStringLiteral("Deactivating client")) !=
        Dialogs::vbYes)
        return;
    // Created without a parent, the picker takes the main window as its parent.
    frmDatePicker picker;
    if (ModalWindows::exec(picker) != QDialog::Accepted)
        return; // no date chosen: the client stays active
    // First name first, for the messages below.
    const QString name = client.first + QLatin1Char(' ') + client.last;
    ClientDeactivation::Outcome outcome;
    try {
        BusyCursor busy;
        // deactivate runs on m_db, the handle opened at load, with the date the picker stored.
        outcome = ClientDeactivation::deactivate(m_db, client, gvarClosureDate);
    } catch (const AppError& e) {
        Dialogs::msgBox(name +
                        QStringLiteral(" could not be moved to the list of Inactive "
                                       "Clients; nothing was changed. ") +
                        e.description());
        return;
    }
    // NotFound leaves both lists untouched.
    if (outcome == ClientDeactivation::Outcome::NotFound) {
        Dialogs::msgBox(name + QStringLiteral(" is no longer among the active clients of this "
                                              "file (another window may have changed or deleted "
                                              "the client); nothing was moved."));
        return;
    }
    // Only now that the move stands do the lists and the caches lose the name.
    addSorted(List2, client.text, QStringList{client.last, client.first});
    // takeItem hands the item back to the caller, so it must be deleted here.
    delete List1->takeItem(List1->row(item));
    // The shared client lookup list is rebuilt from what List1 holds now.
    refillLookupList(MainLists::Clients, itemsOf(List1));
}

bool frmInactiveClients::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the chosen name acts as a click; the arrow keys only choose.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            List1_Click();
            // Returning true consumes the key, so the list does not handle Enter as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInactiveClients::Form_Resize() {
    // Never smaller than the least size, nor than what the boxes of either mode need to stand
    // apart (the hidden mode counts too, so that switching never squeezes it).
    const QMargins margins = layout()->contentsMargins();
    // The margins and the menu bar's height, since neither mode's minimumSizeHint includes them.
    const QSize around(margins.left() + margins.right(),
                       margins.top() + margins.bottom() + layout()->menuBar()->sizeHint().height());
    // 5000 by 7500 twips is an outer size, so the frame's extra (frameGeometry less size) is taken
    // off. If the frame adds 16 by 39 pixels, the inner least size is that much smaller.
    const QSize least =
        (QSize(Twips::toPixels(5000), Twips::toPixels(7500)) - (frameGeometry().size() - size()))
            .expandedTo(ListMode->minimumSizeHint() + around)
            .expandedTo(RecordMode->minimumSizeHint() + around);
    // Set only on a change: a minimum larger than the present size resizes the dialog, which comes
    // back here.
    if (minimumSize() != least)
        setMinimumSize(least);
}

void frmInactiveClients::resizeEvent(QResizeEvent* event) {
    // The base handles the event first; then the minimum is updated for the new size.
    QDialog::resizeEvent(event);
    Form_Resize();
}
