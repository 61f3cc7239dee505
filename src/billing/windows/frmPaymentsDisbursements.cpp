/*
 * Runs the disbursements and payments window: two entry tabs, two display tabs and a search panel
 * that takes over a display tab. Adodc1 holds the Disbursements table and Adodc2 the Payments
 * table; each is bound to the boxes of its display tab. The entry tabs check their boxes through
 * PaymentEntry and add the resulting row through the control. Continue swaps the control's record
 * source for a PaymentSearch statement. Report hands this window's file and tab to
 * showPaymentStatement. One window exists at a time (showModeless); its state is the 1-based
 * current tab, the tab the search panel is open on (0 when closed) and a flag that silences the
 * empty-table message during a search.
 */
#include "frmPaymentsDisbursements.h"

#include "ComboWidth.h"
#include "StatementCommands.h"
#include "billing/logic/PayeeList.h"
#include "billing/logic/PaymentEntry.h"
#include "billing/logic/PaymentSearch.h"
#include "core/logic/FieldLimits.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "platform/base/AppError.h"
#include "platform/base/BusyCursor.h"
#include "platform/base/Clock.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DataControl.h"
#include "platform/database/StoredDate.h"
#include "platform/text/VbFormat.h"
#include "platform/widgets/BoundField.h"
#include "platform/widgets/BoxTable.h"
#include "platform/widgets/DataNavigator.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/RecordScrollBar.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace {

// Ordered by last name, first name, then date: the order the display tab, its scroll bar and its
// navigator step through.
const QString DisbursementsSource =
    QStringLiteral("Select * from Disbursements Order By [Disbursement Client Last Name], "
                   "[Disbursement Client First Name], [Disbursement Date]");
const QString PaymentsSource =
    QStringLiteral("SELECT * FROM Payments ORDER BY [Payment Client Last Name], "
                   "[Payment Client First Name], [Payment Date]");
// Told by moved when a table has no rows at all.
const QString NoDisbursements = QStringLiteral("No disbursement records have been entered yet.");
const QString NoPayments = QStringLiteral("No payment records have been entered yet.");
// The boxes' formats: dates as the pickers show them, amounts in dollars and cents.
constexpr const char* Day = "M/d/yyyy";
// A VB-style format: 1234.5 shows as $1,234.50.
constexpr const char* Dollars = "\"$\"#,##0.00";

// QPointer turns null when the window is deleted (it deletes itself on close), so showModeless
// never focuses a freed window.
QPointer<frmPaymentsDisbursements> g_window;

// An edit on a display tab is refused, with the box named, when it is too long for its field.
DataControl::CommitHook refuseTooLong(const QString& table,
                                      std::function<void(const QString&)> tell) {
    // The hook returns true to let the commit go ahead and false to stop it. The box is named from
    // the field: a field ending in "Payee" is the Vendor box; otherwise a field starting with
    // "Payment" is the payment description, and anything else is the disbursement description. So
    // "Disbursement Payee" names "Vendor", and "Payment Description" names "Description of
    // payment".
    return [table, tell](QVariantMap& changes, const QSqlRecord&) {
        const std::optional<FieldLimits::TooLong> tooLong =
            FieldLimits::firstTooLong(table, changes);
        if (!tooLong)
            return true;
        const QString caption = tooLong->field.endsWith(QStringLiteral("Payee"))
                                    ? QStringLiteral("Vendor")
                                : tooLong->field.startsWith(QStringLiteral("Payment"))
                                    ? QStringLiteral("Description of payment")
                                    : QStringLiteral("Description of disbursement");
        tell(FieldLimits::message(caption, *tooLong));
        return false;
    };
}

// How a message names a row that another window changed or deleted: "The payment of Smith, Ann
// dated 3/4/2024".
std::function<QString(const QSqlRecord&)> recordName(const QString& kind, const QString& prefix) {
    return [kind, prefix](const QSqlRecord& row) {
        // A stored date that does not read as valid is left out of the name rather than shown
        // empty.
        const QDateTime date = StoredDate::fromStored(row.value(prefix + QStringLiteral(" Date")));
        return QStringLiteral("The ") + kind + QStringLiteral(" of ") +
               row.value(prefix + QStringLiteral(" Client Last Name")).toString() +
               QStringLiteral(", ") +
               row.value(prefix + QStringLiteral(" Client First Name")).toString() +
               (date.isValid()
                    ? QStringLiteral(" dated ") + VbFormat::format(date, QLatin1String(Day))
                    : QString());
    };
}

QWidget* outer(QWidget* window) {
    // Inside an MDI area, the QMdiSubWindow frame is what gets sized and moved; a window shown on
    // its own is its own outer widget.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return frame ? static_cast<QWidget*>(frame) : window;
}

template <class Box>
Box* named(Box* box, const char* name) {
    // Naming and construction happen in one expression, and the same pointer comes back.
    box->setObjectName(QLatin1String(name));
    return box;
}

using BoxTable::next;
using BoxTable::Shape;

// In tab order: tab n, as mintCurrentTab counts it, is index n - 1 of the strip.
const char* const TabCaptions[] = {"Enter disbursement", "Display disbursements", "Enter payment",
                                   "Display payments"};
// The page of the search panel, after the tabs.
constexpr int SearchPanel = 5;

// Every frame of the four tabs and of the search panel, stacked in their order; the display
// tabs end with their scroll bar and navigator.
constexpr BoxTable::Part Boxes[] = {
    {1, "Frame1(0)", "Client", "Combo1(0)", Shape::Combo},
    {1, "Frame1(1)", "Vendor", "Combo1(1)", Shape::Combo},
    {1, "Frame1(2)", "Description of disbursement", "Text1(0)", Shape::Text},
    {1, "Frame1(3)", "Amount of disbursement", "Text1(1)", Shape::Line},
    {1, "Frame1(4)", "Date of disbursement", "DTPicker1", Shape::Picker, next(), nullptr, Day},

    {2, "Frame2(0)", "Client", "Text2(0)", Shape::Line}, // made from the row's two names
    {2, "Frame2(1)", "Vendor", "Text2(1)", Shape::Line, next(), "Disbursement Payee"},
    {2, "Frame2(2)", "Description of disbursement", "Text2(2)", Shape::Line, next(),
     "Disbursement Description", nullptr, BoundField::Memo},
    {2, "Frame2(3)", "Amount of disbursement", "Text2(3)", Shape::Line, next(),
     "Disbursement Amount", Dollars, BoundField::Money},
    {2, "Frame2(4)", "Date of disbursement", "DTPicker2", Shape::Picker, next(),
     "Disbursement Date", Day},
    {2, nullptr, nullptr, nullptr, Shape::Stretch},
    {2, nullptr, nullptr, "HScroll1", Shape::Placed},
    {2, nullptr, nullptr, "Adodc1Navigator", Shape::Placed},

    {3, "Frame3(0)", "Client", "Combo2", Shape::Combo},
    {3, "Frame3(1)", "Description of payment"},
    {3, "Frame3(1)", "Fee", "Option1(0)", Shape::Option},
    {3, "Frame3(1)", "Disbursement", "Option1(1)", Shape::Option},
    {3, "Frame3(1)", nullptr, nullptr, Shape::Stretch},
    {3, "Frame3(2)", "Amount of payment", "Text3", Shape::Line},
    {3, "Frame3(3)", "Date of payment", "DTPicker3", Shape::Picker, next(), nullptr, Day},
    {3, nullptr, nullptr, nullptr, Shape::Stretch},

    {4, "Frame4(0)", "Client", "Text4(0)", Shape::Line}, // made from the row's two names
    {4, "Frame4(1)", "Description of payment", "Text4(1)", Shape::Line, next(),
     "Payment Description"},
    {4, "Frame4(2)", "Amount of payment", "Text4(2)", Shape::Line, next(), "Payment Amount",
     Dollars, BoundField::Money},
    {4, "Frame4(3)", "Date of payment", "DTPicker4", Shape::Picker, next(), "Payment Date", Day},
    {4, nullptr, nullptr, nullptr, Shape::Stretch},
    {4, nullptr, nullptr, "HScroll2", Shape::Placed},
    {4, nullptr, nullptr, "Adodc2Navigator", Shape::Placed},

    {SearchPanel, "Frame5(0)", "Select type of search"},
    {SearchPanel, "Frame5(0)", "Search within disbursement records", "Option2(0)", Shape::Option},
    {SearchPanel, "Frame5(0)", "Search within payment records", "Option2(1)", Shape::Option},
    {SearchPanel, "Frame5(0)", nullptr, nullptr, Shape::Stretch},
    {SearchPanel, "Frame5(1)", "Enter search term, vendor name, client name or amount", "Text5",
     Shape::Line},
    {SearchPanel, "Frame5(2)", "Select beginning and ending dates for search time frame"},
    {SearchPanel, "Frame5(2)", "Beginning date", "DTPicker5", Shape::Picker, next(), nullptr, Day},
    {SearchPanel, "Frame5(2)", "Ending date", "DTPicker6", Shape::Picker, next(), nullptr, Day},
    {SearchPanel, "Frame5(2)", nullptr, nullptr, Shape::Stretch},
};

// The first entry of the list, or nothing when the list is empty.
void showFirst(QComboBox* combo) {
    // With an empty list, index -1 and an empty edit text clear whatever was typed; otherwise the
    // first entry is both selected and shown.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->setEditText(combo->count() > 0 ? combo->itemText(0) : QString());
}

} // namespace

// A second request only brings the open window forward. A window whose load fails is deleted
// unshown, and g_window stays empty so the next request tries again. Form_Resize runs after
// showChildWindow so that it sizes the frame the window has by then, if any.
void frmPaymentsDisbursements::showModeless() {
    if (g_window) {
        Forms::setFocus(g_window);
        return;
    }
    auto* window = new frmPaymentsDisbursements;
    if (!window->Form_Load()) {
        delete window;
        return;
    }
    g_window = window;
    showChildWindow(window);
    window->Form_Resize();
    Forms::setFocus(window);
}

frmPaymentsDisbursements* frmPaymentsDisbursements::loaded() {
    return g_window;
}

frmPaymentsDisbursements::frmPaymentsDisbursements(QWidget* parent) : MenuBarWindow(parent) {
    // Closing deletes the window; the destructor takes it off the Forms list that the constructor
    // put it on.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPaymentsDisbursements"));
    setWindowTitle(QStringLiteral("Disbursements and payments"));
    Forms::add(this);

    // The data controls exist before buildTabs, which hands them to the scroll bars and navigators
    // and binds the display boxes to them.
    Adodc1 = named(new DataControl(this), "Adodc1");
    Adodc2 = named(new DataControl(this), "Adodc2");
    buildTabs();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabStrip1);

    mnuReturn = addMenuBarCommand("mnuReturn", QStringLiteral("&Return"), this,
                                  &frmPaymentsDisbursements::mnuReturn_Click);
    mnuSave = addMenuBarCommand("mnuSave", QStringLiteral("&Save record"), this,
                                &frmPaymentsDisbursements::mnuSave_Click);
    mnuDelete = addMenuBarCommand("mnuDelete", QStringLiteral("&Delete record"), this,
                                  &frmPaymentsDisbursements::mnuDelete_Click);
    mnuSearch = addMenuBarCommand("mnuSearch", QStringLiteral("&Search"), this,
                                  &frmPaymentsDisbursements::mnuSearch_Click);
    mnuContinue = addMenuBarCommand("mnuContinue", QStringLiteral("&Continue"), this,
                                    &frmPaymentsDisbursements::mnuContinue_Click);
    mnuReport = addMenuBarCommand("mnuReport", QStringLiteral("Re&port"), this,
                                  &frmPaymentsDisbursements::mnuReport_Click);
    // Continue starts disabled; applyTabState enables it only on the tab the search panel is open
    // on.
    mnuContinue->setEnabled(false);
    // Return in the term runs the search.
    connect(Text5, &QLineEdit::returnPressed, this, [this] {
        // Return in the term does nothing while Continue is disabled.
        if (mnuContinue->isEnabled())
            mnuContinue->trigger();
    });

    connect(Adodc1, &DataControl::moveComplete, this,
            &frmPaymentsDisbursements::Adodc1_MoveComplete);
    connect(Adodc2, &DataControl::moveComplete, this,
            &frmPaymentsDisbursements::Adodc2_MoveComplete);
    // Each change of row rebuilds the read-only client box from the row's two names.
    connect(Adodc1, &DataControl::fieldsChanged, this,
            [this] { showClient(Adodc1, QStringLiteral("Disbursement"), Text2_0); });
    connect(Adodc2, &DataControl::fieldsChanged, this,
            [this] { showClient(Adodc2, QStringLiteral("Payment"), Text4_0); });
    const auto tellHere = [this](const QString& message) {
        tell(message);
    };
    // Each table gets its own hook, so too-long checks use the limits of the table being written.
    Adodc1->setBeforeCommit(refuseTooLong(QStringLiteral("Disbursements"), tellHere));
    Adodc2->setBeforeCommit(refuseTooLong(QStringLiteral("Payments"), tellHere));
    // These name a row in the messages about rows changed or deleted elsewhere, e.g. "The
    // disbursement of …".
    Adodc1->setRecordName(
        recordName(QStringLiteral("disbursement"), QStringLiteral("Disbursement")));
    Adodc2->setRecordName(recordName(QStringLiteral("payment"), QStringLiteral("Payment")));
    // The strip counts from 0 and the window's tabs from 1.
    connect(TabStrip1, &QTabWidget::currentChanged, this,
            [this](int index) { TabStrip1_Click(index + 1); });
    // Runs last because it needs every menu command built.
    applyTabState(1);
}

frmPaymentsDisbursements::~frmPaymentsDisbursements() {
    Forms::remove(this);
}

void frmPaymentsDisbursements::buildTabs() {
    TabStrip1 = named(new QTabWidget(this), "TabStrip1");
    // Every caption whole: the window is made wide enough for them rather than cut them.
    TabStrip1->tabBar()->setElideMode(Qt::ElideNone);
    // Without scroll buttons, all four captions must fit, and Form_Resize widens the window to the
    // strip's minimum for that.
    TabStrip1->setUsesScrollButtons(false);
    // Each page gets one column of frames with small side margins and 2 pixels of spacing.
    QList<QWidget*> pages =
        BoxTable::addPages(TabStrip1, TabCaptions,
                           {BoxTable::PageStyle::Arrangement::Column,
                            QMargins(Twips::toPixels(50), 4, Twips::toPixels(50), 4), 2});
    // Owned by the window until Search puts it on a tab: a window never searched frees it too.
    Frame5 = named(new QWidget(this), "Frame5");
    auto* panel = new QVBoxLayout(Frame5);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(2);
    // Added as a fifth page, so the SearchPanel entries (page 5) of Boxes land on it as pages[4].
    pages << Frame5;

    HScroll1 = named(new RecordScrollBar(Adodc1, 100), "HScroll1");
    Adodc1Navigator = named(new DataNavigator(Adodc1), "Adodc1Navigator");
    Adodc1Navigator->setCaption(QStringLiteral("Disbursements navigator"));
    HScroll2 = named(new RecordScrollBar(Adodc2, 100), "HScroll2");
    Adodc2Navigator = named(new DataNavigator(Adodc2), "Adodc2Navigator");
    Adodc2Navigator->setCaption(QStringLiteral("Payments navigator"));
    // The placed widgets are passed by object, matched to the Placed entries of Boxes by the names
    // given them above.
    const BoxTable::Built boxes =
        BoxTable::build(Boxes, pages, {Qt::Horizontal, QMargins(4, 2, 4, 4)},
                        {HScroll1, Adodc1Navigator, HScroll2, Adodc2Navigator});
    // Each box is looked up by the name it has in Boxes, typed as the widget its Shape makes.
    Combo1_0 = boxes.box<QComboBox>("Combo1(0)");
    Combo1_1 = boxes.box<QComboBox>("Combo1(1)");
    Text1_0 = boxes.box<QTextEdit>("Text1(0)");
    Text1_1 = boxes.box<QLineEdit>("Text1(1)");
    DTPicker1 = boxes.box<DateBox>("DTPicker1");
    Text2_0 = boxes.box<QLineEdit>("Text2(0)");
    Text2_1 = boxes.box<QLineEdit>("Text2(1)");
    Text2_2 = boxes.box<QLineEdit>("Text2(2)");
    Text2_3 = boxes.box<QLineEdit>("Text2(3)");
    DTPicker2 = boxes.box<DateBox>("DTPicker2");
    Combo2 = boxes.box<QComboBox>("Combo2");
    Option1_0 = boxes.box<QRadioButton>("Option1(0)");
    Option1_1 = boxes.box<QRadioButton>("Option1(1)");
    Text3 = boxes.box<QLineEdit>("Text3");
    DTPicker3 = boxes.box<DateBox>("DTPicker3");
    Text4_0 = boxes.box<QLineEdit>("Text4(0)");
    Text4_1 = boxes.box<QLineEdit>("Text4(1)");
    Text4_2 = boxes.box<QLineEdit>("Text4(2)");
    DTPicker4 = boxes.box<DateBox>("DTPicker4");
    Option2_0 = boxes.box<QRadioButton>("Option2(0)");
    Option2_1 = boxes.box<QRadioButton>("Option2(1)");
    Text5 = boxes.box<QLineEdit>("Text5");
    DTPicker5 = boxes.box<DateBox>("DTPicker5");
    DTPicker6 = boxes.box<DateBox>("DTPicker6");
    // The frames of tabs 2 and 4 are kept so that Search can hide one tab's set and
    // closeSearchPanel can show both again.
    m_frames2 = boxes.frames(2);
    m_frames4 = boxes.frames(4);

    for (DateBox* picker : {DTPicker1, DTPicker2, DTPicker3, DTPicker4, DTPicker5, DTPicker6})
        picker->setValue(Clock::now().date());
    // Fee is the default payment description, and disbursements the default search.
    Option1_0->setChecked(true);
    Option2_0->setChecked(true);
    // The client displays are made from the row's two names, not typed.
    Text2_0->setReadOnly(true);
    Text4_0->setReadOnly(true);
    Frame5->hide();
    // Only the entries of Boxes that carry a field name are bound; the client boxes of tabs 2 and
    // 4 are filled by showClient.
    boxes.bind(Adodc1, 2);
    boxes.bind(Adodc2, 4);
}

QString frmPaymentsDisbursements::path() const {
    // The file this window opened; Report passes it on so that the statement and its letterhead
    // come from this file, whichever file is current elsewhere.
    return Adodc1->databasePath();
}

// False when either table could not be read; showModeless then deletes the window. The shared
// record source is changed while the controls load and restored at the end, on failure too.
bool frmPaymentsDisbursements::Form_Load() {
    mintCurrentTab = 1;
    TabStrip1->setCurrentIndex(0);
    // The pickers show today, the search a year back.
    for (DateBox* picker : {DTPicker1, DTPicker3, DTPicker6})
        picker->setValue(Clock::now().date());
    // The search range starts 365 days before today and ends today.
    DTPicker5->setValue(Clock::now().date().addDays(-365));
    const QStringList clients = mainLists().List1[MainLists::Clients].items();
    Combo1_0->addItems(clients); // in the list's order
    // Both client boxes offer the one list: its thousands of entries are made once.
    Combo2->setModel(Combo1_0->model());
    ComboWidth::fitToItems(Combo1_0);
    ComboWidth::fitToItems(Combo2);
    // With no client chosen yet, the first client of the list fills both client boxes.
    if (gstrClient.isEmpty() && !clients.isEmpty())
        gstrClient = clients.first();
    Combo1_0->setEditText(gstrClient);
    Combo2->setEditText(gstrClient);

    const QString savedSource = gstrRecordSource;
    bool loaded = false;
    try {
        gstrRecordSource = DisbursementsSource;
        Adodc1->setConnectionString(ConnectionString::plain(gstrDatabasePath));
        Adodc1->setRecordSource(gstrRecordSource);
        // Payments are loaded only when disbursements loaded, so a failure in either leaves loaded
        // false.
        if (Adodc1->Refresh()) {
            const QStringList payees = PayeeList::read(Adodc1->database());
            if (payees.isEmpty())
                QApplication::beep();
            Combo1_1->addItems(payees);
            Combo1_1->setEditText(QString());
            // Each table opens on its last row, not its first.
            if (!Adodc1->isEOF())
                Adodc1->MoveLast();
            gstrRecordSource = PaymentsSource;
            Adodc2->setConnectionString(ConnectionString::withUser(gstrDatabasePath));
            Adodc2->setRecordSource(gstrRecordSource);
            loaded = Adodc2->Refresh();
            if (loaded && !Adodc2->isEOF())
                Adodc2->MoveLast();
        }
    } catch (const AppError& e) {
        Dialogs::msgBox(QStringLiteral("Error in loading PaymentsDisbursements form: ") +
                        e.description());
        loaded = false;
    }
    gstrRecordSource = savedSource;
    return loaded;
}

void frmPaymentsDisbursements::TabStrip1_Click(int tab) {
    // Re-clicking the current tab and any number outside 1 to 4 are ignored.
    if (tab == mintCurrentTab || tab < 1 || tab > 4)
        return;
    // A call from code for a tab not yet shown only moves the strip; currentChanged brings the
    // call back, and by then the strip matches. Example: tab 4 asked for while tab 2 shows sets
    // index 3, the signal calls again with 4, and tab 4's state is applied.
    if (TabStrip1->currentIndex() != tab - 1) {
        TabStrip1->setCurrentIndex(tab - 1); // comes back here through currentChanged
        return;
    }
    applyTabState(tab);
    mintCurrentTab = tab;
}

void frmPaymentsDisbursements::applyTabState(int tab) {
    // On the tab the search panel is open on, Continue is the one command.
    const bool searching = m_searchTab != 0 && tab == m_searchTab;
    // Entry tabs (1, 3) offer Save and Return, display tabs (2, 4) offer Delete, Search, Report
    // and Return, and the tab with the search panel open offers Continue alone.
    const bool entering = tab == 1 || tab == 3;
    mnuSave->setEnabled(entering && !searching);
    mnuDelete->setEnabled(!entering && !searching);
    mnuSearch->setEnabled(!entering && !searching);
    mnuReport->setEnabled(!entering && !searching);
    mnuReturn->setEnabled(!searching);
    mnuContinue->setEnabled(searching);
}

void frmPaymentsDisbursements::showClient(DataControl* control, const QString& prefix,
                                          QLineEdit* display) {
    // No current row means the control is past either end or its table is empty.
    if (!control->hasCurrentRow()) {
        display->clear();
        return;
    }
    // Shown as "Last, First".
    display->setText(control->value(prefix + QStringLiteral(" Client Last Name")).toString() +
                     QStringLiteral(", ") +
                     control->value(prefix + QStringLiteral(" Client First Name")).toString());
}

void frmPaymentsDisbursements::moved(DataControl* control, const QString& noRecords) {
    // The scroll bar follows by itself; an empty table is told.
    if (!m_searching && control->isBOF() && control->isEOF())
        tell(noRecords);
}

void frmPaymentsDisbursements::Adodc1_MoveComplete(int adReason) {
    // Moves made by a delete or a plain move are passed over; every other reason checks whether
    // the table is now empty.
    if (adReason != DataControl::adRsnDelete && adReason != DataControl::adRsnMove)
        moved(Adodc1, NoDisbursements);
}

void frmPaymentsDisbursements::Adodc2_MoveComplete(int adReason) {
    if (adReason != DataControl::adRsnDelete && adReason != DataControl::adRsnMove)
        moved(Adodc2, NoPayments);
}

void frmPaymentsDisbursements::mnuReturn_Click() {
    // The frame closes with the window; closing the window alone leaves an empty frame.
    Forms::close(this);
}

void frmPaymentsDisbursements::mnuSave_Click() {
    // Other tabs do nothing; Save is enabled only on tabs 1 and 3.
    if (mintCurrentTab == 1)
        saveDisbursement();
    else if (mintCurrentTab == 3)
        savePayment();
}

// Writes a new row of the control; false when the write failed (the control has said why).
static bool addRow(DataControl* control, const QVariantMap& row) {
    // AddNew, then every field of the row, then Update. A failed Update is followed by
    // CancelUpdate, so the half-made new row is dropped rather than left pending.
    if (!control->AddNew())
        return false;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        control->setValue(it.key(), it.value());
    if (control->Update())
        return true;
    control->CancelUpdate();
    return false;
}

void frmPaymentsDisbursements::saveDisbursement() {
    // A date still being typed in the picker is taken in first; if it cannot be, nothing is saved.
    if (!DTPicker1->commitTyping())
        return;
    // An empty picker is passed as an invalid date, which PaymentEntry reads as no date given.
    const PaymentEntry::Outcome out = PaymentEntry::disbursement(
        {Combo1_0->currentText(), Combo1_1->currentText(), Text1_0->toPlainText(), Text1_1->text(),
         DTPicker1->isNull() ? QDate() : DTPicker1->date()});
    // On a refusal or a failed write, every box keeps what was typed, to be corrected and saved
    // again.
    if (!out.refusal.isEmpty()) {
        tell(out.refusal);
        return;
    }
    if (!addRow(Adodc1, out.row))
        return;
    gstrScratch = out.confirmation;
    tell(gstrScratch);
    // After a save the entries are reset: the first client, no vendor, today's date, and empty
    // description and amount.
    showFirst(Combo1_0);
    Combo1_1->setCurrentIndex(-1);
    Combo1_1->setEditText(QString());
    DTPicker1->setValue(Clock::now().date());
    Text1_0->clear();
    Text1_1->clear();
}

void frmPaymentsDisbursements::savePayment() {
    // Same steps as saveDisbursement on the payment boxes; the Fee or Disbursement choice is left
    // as it was after a save.
    if (!DTPicker3->commitTyping())
        return;
    const PaymentEntry::Outcome out =
        PaymentEntry::payment({Combo2->currentText(), Option1_0->isChecked(), Text3->text(),
                               DTPicker3->isNull() ? QDate() : DTPicker3->date()});
    if (!out.refusal.isEmpty()) {
        tell(out.refusal);
        return;
    }
    if (!addRow(Adodc2, out.row))
        return;
    gstrScratch = out.confirmation;
    tell(gstrScratch);
    showFirst(Combo2);
    DTPicker3->setValue(Clock::now().date());
    Text3->clear();
}

void frmPaymentsDisbursements::mnuDelete_Click() {
    // Delete is enabled only on tabs 2 and 4, so anything but 2 is the payments tab.
    const bool disbursements = mintCurrentTab == 2;
    DataControl* control = disbursements ? Adodc1 : Adodc2;
    QLineEdit* display = disbursements ? Text2_0 : Text4_0;
    // Only a row shown can be deleted: past either end there is none.
    if (!control->hasCurrentRow())
        return;
    // Cleared first; if the delete fails and a row remains, the box is filled again below.
    display->clear();
    // A delete refused (the row changed or deleted by another window or program since it was
    // shown, a file in use) is told; nothing else is deleted in its place.
    QStringList refusals;
    // The control's errors raised during Delete are gathered and told only after Delete has
    // returned and the connection is dropped.
    const QMetaObject::Connection told =
        connect(control, &DataControl::error, this,
                [&refusals](int, const QString& description) { refusals << description; });
    const bool deleted = control->Delete();
    disconnect(told);
    for (const QString& refusal : std::as_const(refusals))
        tell(refusal);
    // A failed delete with the row still there leaves that row in view.
    if (!deleted && control->hasCurrentRow()) {
        showClient(control,
                   disbursements ? QStringLiteral("Disbursement") : QStringLiteral("Payment"),
                   display);
        return;
    }
    // On to the row that followed the deleted one (or the one gone meanwhile), or past the end
    // when it was the last.
    if (control->RecordCount() > 0)
        control->MoveNext();
}

void frmPaymentsDisbursements::mnuSearch_Click() {
    // Search is enabled only on display tabs; the check also covers a direct call.
    if (mintCurrentTab != 2 && mintCurrentTab != 4)
        return;
    for (QGroupBox* frame : mintCurrentTab == 2 ? m_frames2 : m_frames4)
        frame->hide();
    // The panel takes the frames' place on the tab shown; the navigator stays below it.
    auto* tab = static_cast<QVBoxLayout*>(TabStrip1->widget(mintCurrentTab - 1)->layout());
    // Inserting the panel at the top of the page's layout moves it onto that page, above the
    // scroll bar and navigator.
    tab->insertWidget(0, Frame5);
    Frame5->show();
    // Recording the tab makes applyTabState switch that tab's commands to Continue alone.
    m_searchTab = mintCurrentTab;
    applyTabState(mintCurrentTab);
    Text5->setFocus();
}

void frmPaymentsDisbursements::closeSearchPanel() {
    Frame5->hide();
    // Both tabs' frames are shown, because the panel hid only one set and which one is not kept.
    for (QGroupBox* frame : m_frames2 + m_frames4)
        frame->show();
    m_searchTab = 0;
}

void frmPaymentsDisbursements::mnuContinue_Click() {
    // Only an empty term is refused; a term of spaces is searched for as typed.
    if (Text5->text().isEmpty()) {
        tell(PaymentSearch::NoTerm);
        // Back to the tab as it was before Search, with its commands.
        closeSearchPanel();
        applyTabState(mintCurrentTab);
        return;
    }
    // A date still being typed in either picker is taken in first; if one cannot be, the search
    // waits.
    if (!DTPicker5->commitTyping() || !DTPicker6->commitTyping())
        return;
    // The option on the panel chooses the table, whichever display tab the panel was opened on.
    const PaymentSearch::Kind kind =
        Option2_0->isChecked() ? PaymentSearch::Kind::Disbursements : PaymentSearch::Kind::Payments;
    const bool disbursements = kind == PaymentSearch::Kind::Disbursements;
    DataControl* control = disbursements ? Adodc1 : Adodc2;
    const PaymentSearch::Statement search = PaymentSearch::search(
        kind, Text5->text(), DTPicker5->isNull() ? QDate() : DTPicker5->date(),
        DTPicker6->isNull() ? QDate() : DTPicker6->date());
    bool none = false;
    {
        BusyCursor busy;
        gstrRecordSource = search.jetSql;
        control->setRecordSource(gstrRecordSource, search.parameters);
        m_searching = true;
        // m_searching keeps moved from telling the table is empty while the search result loads.
        const bool read = control->Refresh();
        m_searching = false;
        // none holds only when the search ran and found no rows; the full list of that table is
        // then loaded, so the tab never shows an empty table because of a search.
        none = read && control->RecordCount() == 0;
        if (none) {
            gstrRecordSource = PaymentSearch::fullList(kind);
            control->setRecordSource(gstrRecordSource);
            control->Refresh();
        }
        if (!control->isEOF())
            control->MoveLast();
    }
    // Told after the busy cursor is gone.
    if (none)
        tell(PaymentSearch::NothingFound);
    // What was searched is what is shown, so that Delete and Report act on the rows in view.
    closeSearchPanel();
    const int shown = disbursements ? 2 : 4;
    // On the tab already shown, TabStrip1_Click would return at once, so the state is applied
    // directly; otherwise the click moves to the tab of the table searched. Example: a payment
    // search from the panel on tab 2 ends on tab 4.
    if (mintCurrentTab == shown)
        applyTabState(shown);
    else
        TabStrip1_Click(shown);
}

void frmPaymentsDisbursements::mnuReport_Click() {
    // kindOfTab makes tab 2 a disbursements statement and tab 4 a payments one.
    showPaymentStatement(path(), mintCurrentTab);
    // Its pick list, questions, messages and preview have closed.
    toFront();
}

void frmPaymentsDisbursements::tell(const QString& message) {
    // Every message of the window is given through here so that it comes back to the front
    // afterwards.
    Dialogs::msgBox(message);
    toFront();
}

void frmPaymentsDisbursements::toFront() {
    // When a dialog closes, the window manager gives the front back to the main window, and
    // the main window to the child window that holds its focus: this one, also when the
    // command has hidden the box that had it (the search term).
    if (isVisible())
        Forms::setFocus(this);
}

void frmPaymentsDisbursements::Form_Resize() {
    // Sizes the frame, not the inner window, when the window sits in an MDI area.
    QWidget* window = outer(this);
    // Its fixed place and size, never smaller than its boxes need whatever the fonts.
    const QSize size = QSize(Twips::toPixels(7000), Twips::toPixels(4800))
                           .expandedTo(minimumSizeHint() + window->size() - this->size());
    // Set only when it differs, because resizeEvent calls back here and an unconditional set would
    // repeat.
    if (window->size() != size)
        window->setFixedSize(size);
    const QPoint place(Twips::toPixels(1000), Twips::toPixels(1000));
    // Moved only inside a frame and only when elsewhere, to 1000 twips from the left and the top.
    if (window != this && window->pos() != place)
        window->move(place);
}

void frmPaymentsDisbursements::resizeEvent(QResizeEvent* event) {
    MenuBarWindow::resizeEvent(event);
    // The size is fixed again after every resize, so neither the user nor a changed font can leave
    // it elsewhere.
    Form_Resize();
}

void frmPaymentsDisbursements::closeEvent(QCloseEvent* event) {
    MenuBarWindow::closeEvent(event);
    // When the base class leaves the close refused, the window stays registered and remains the
    // one showModeless brings forward.
    if (!event->isAccepted())
        return;
    Forms::remove(this);
    if (g_window == this)
        g_window = nullptr;
}
