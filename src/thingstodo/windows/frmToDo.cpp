#include "frmToDo.h"

#include "core/logic/FontSetting.h"
#include "core/logic/SharedState.h"
#include "core/windows/ControlFonts.h"
#include "core/windows/FormPosition.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "frmAddToToDo.h"
#include "frmEditToDo.h"
#include "platform/base/AppError.h"
#include "platform/base/BusyCursor.h"
#include "platform/database/Database.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ModalWindows.h"
#include "platform/widgets/WindowParts.h"
#include "thingstodo/logic/ToDoPrinting.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each column's share of the list's width. They sum to one, so 800 pixels give 72, 200, 336, 96
// and 96.
constexpr double ColumnShares[ToDoList::ColumnCount] = {0.09, 0.25, 0.42, 0.12, 0.12};
const char* const Headers[ToDoList::ColumnCount] = {"Priority", "Client or Project", "Thing To Do",
                                                    "Start Date", "Deadline"};

} // namespace

// The window lives on the stack for the modal run, under the main window.
void frmToDo::showModal() {
    frmToDo window(frmMain::instance());
    ModalWindows::exec(window);
}

// The database path is taken once, so load and save use the same file.
frmToDo::frmToDo(QWidget* parent) : QDialog(parent), m_path(gstrDatabasePath) {
    setObjectName(QStringLiteral("frmToDo"));
    Forms::setTag(this, QStringLiteral("frmToDo"));
    setWindowTitle(QStringLiteral("To Do List"));
    setSizeGripEnabled(true);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuReturn = addMenuItem(menuBar, "mnuReturn", QStringLiteral("&Return"), this,
                            &frmToDo::mnuReturn_Click);
    mnuFonts = menuBar->addMenu(QStringLiteral("&Fonts"));
    mnuFonts->setObjectName(QStringLiteral("mnuFonts"));
    mnuProgramFont = addMenuItem(mnuFonts, "mnuProgramFont", QStringLiteral("&Program Font"), this,
                                 &frmToDo::mnuProgramFont_Click);
    mnuPrintFont = addMenuItem(mnuFonts, "mnuPrintFont", QStringLiteral("P&rint Font"), this,
                               &frmToDo::mnuPrintFont_Click);
    mnuAddItem = addMenuItem(menuBar, "mnuAddItem", QStringLiteral("&Add item"), this,
                             &frmToDo::mnuAddItem_Click);
    mnuDeleteItem = addMenuItem(menuBar, "mnuDeleteItem", QStringLiteral("&Delete selected item"),
                                this, &frmToDo::mnuDeleteItem_Click);
    mnuEditItem = addMenuItem(menuBar, "mnuEditItem", QStringLiteral("&Edit selected item"), this,
                              &frmToDo::mnuEditItem_Click);
    mnuPrint =
        addMenuItem(menuBar, "mnuPrint", QStringLiteral("&Print"), this, &frmToDo::mnuPrint_Click);
    mnuDone =
        addMenuItem(menuBar, "mnuDone", QStringLiteral("D&one"), this, &frmToDo::mnuDone_Click);

    Toolbar1 = newToolbar(this, "Toolbar1");
    // Each button's first string is the key that Toolbar1_ButtonClick matches; the lambda passes
    // it on from the action's data.
    addToolButtons(Toolbar1, {{"Return", "Return"},
                              {"Font", "To Do Font"},
                              {"Print Font", "To Do Print Font"},
                              {"Add", "Add a To Do item"},
                              {"Delete", "Delete a To Do item"},
                              {"Edit", "Edit a To Do item"},
                              {"Print", "Print the To Do list"}});
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* button) { Toolbar1_ButtonClick(button->data().toString()); });

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const char* header : Headers)
        headers << QLatin1String(header);
    ListView1->setHeaderLabels(headers);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &frmToDo::ListView1_ColumnClick);
    // The list itself gets key presses, and its viewport gets resizes and mouse presses and
    // releases.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Toolbar1);
    layout->addWidget(ListView1);
    Form_Load();
}

void frmToDo::Form_Load() {
    RestoreFormPosition(this);
    applyFontSetting({ListView1}, gstrToDoFontName, gstrToDoFontSize);
    BusyCursor busy;
    try {
        m_list = ToDoList(ToDoItems::load(Database::open(m_path)));
    } catch (const AppError& e) {
        // Released before the message, so the cursor is normal while it shows. m_list is then left
        // unassigned, and the rows shown come from it.
        busy.release();
        Dialogs::msgBox(QStringLiteral("Error in the To Do module: ") + e.description());
    }
    showRows();
    Form_Resize();
}

void frmToDo::Form_Resize() {
    const double width = ListView1->viewport()->width();
    // Widths are cut to whole pixels, so a few pixels may stay unused at the right.
    for (int column = 0; column < ToDoList::ColumnCount; ++column)
        ListView1->setColumnWidth(column, int(width * ColumnShares[column]));
}

void frmToDo::done(int result) {
    // Every close goes through done, so the position is saved on Return and Done alike.
    SaveFormPosition(this);
    QDialog::done(result);
}

void frmToDo::showRows() {
    // Rebuilding drops the selection; callers that need one select it again.
    ListView1->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_list.count());
    for (int row = 0; row < m_list.count(); ++row) {
        QStringList texts;
        for (int column = 0; column < ToDoList::ColumnCount; ++column)
            texts << ToDoList::text(m_list.at(row), column);
        rows << new QTreeWidgetItem(texts);
    }
    ListView1->addTopLevelItems(rows);
}

void frmToDo::showRow(int row) {
    QTreeWidgetItem* shown = ListView1->topLevelItem(row);
    // A row past the end leaves the tree alone.
    if (!shown)
        return;
    for (int column = 0; column < ToDoList::ColumnCount; ++column)
        shown->setText(column, ToDoList::text(m_list.at(row), column));
}

void frmToDo::showSortIndicator() {
    QHeaderView* header = ListView1->header();
    header->setSortIndicatorShown(m_list.isSorted());
    header->setSortIndicator(m_list.sortColumn(),
                             m_list.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int frmToDo::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Returns -1 when nothing is selected; single selection means there is at most one.
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

void frmToDo::selectRow(int row) {
    if (QTreeWidgetItem* item = ListView1->topLevelItem(row)) {
        ListView1->setCurrentItem(item);
        ListView1->scrollToItem(item);
    }
}

void frmToDo::Toolbar1_ButtonClick(const QString& key) {
    const QList<std::pair<QString, void (frmToDo::*)()>> commands = {
        {QStringLiteral("Return"), &frmToDo::mnuReturn_Click},
        {QStringLiteral("Font"), &frmToDo::mnuProgramFont_Click},
        {QStringLiteral("Print Font"), &frmToDo::mnuPrintFont_Click},
        {QStringLiteral("Add"), &frmToDo::mnuAddItem_Click},
        {QStringLiteral("Delete"), &frmToDo::mnuDeleteItem_Click},
        {QStringLiteral("Edit"), &frmToDo::mnuEditItem_Click},
        {QStringLiteral("Print"), &frmToDo::mnuPrint_Click},
    };
    // An unknown key runs nothing.
    for (const auto& [name, command] : commands)
        if (key == name) {
            (this->*command)();
            return;
        }
}

void frmToDo::ListView1_ColumnClick(int column) {
    const int selected = selectedRow();
    // Copied before sorting, since the row index no longer points to this item afterwards.
    const std::optional<ToDoItem> selectedItem =
        selected >= 0 ? std::optional(m_list.at(selected)) : std::nullopt;
    m_list.columnClick(column);
    showRows();
    showSortIndicator();
    // The selected item stays selected wherever it went. Known by all it holds: a row id read
    // before a compaction elsewhere may be another item's now.
    for (int row = 0; selectedItem && row < m_list.count(); ++row)
        if (m_list.at(row) == *selectedItem) {
            selectRow(row);
            break;
        }
}

void frmToDo::ListView1_MouseDown(const QPoint& at) {
    const QModelIndex hit = ListView1->indexAt(at);
    m_pressedRow = hit.isValid() ? hit.row() : -1;
    // The shared drag rows count from 1, with 0 for a press outside any row: pressing the third
    // row stores index 2 here and 3 there.
    gintDragFromRow = m_pressedRow + 1;
}

void frmToDo::ListView1_MouseUp(const QPoint& at) {
    const QModelIndex hit = ListView1->indexAt(at);
    const int released = hit.isValid() ? hit.row() : -1;
    gintDragToRow = released + 1;
    // Reset here, so a release with no press on a row swaps nothing.
    const int pressed = std::exchange(m_pressedRow, -1);
    if (pressed < 0 || released < 0 || pressed == released)
        return;
    // The two items trade places while the rows between them stay, so only these two rows are
    // redrawn.
    m_list.exchange(pressed, released);
    showRow(pressed);
    showRow(released);
    selectRow(released);
}

void frmToDo::mnuReturn_Click() {
    reject();
}

void frmToDo::mnuProgramFont_Click() {
    if (chooseFont(ProgramFont::ToDo))
        applyFontSetting({ListView1}, gstrToDoFontName, gstrToDoFontSize);
}

void frmToDo::mnuPrintFont_Click() {
    chooseFont(ProgramFont::Print);
}

void frmToDo::mnuAddItem_Click() {
    frmAddToToDo dialog(this);
    ModalWindows::exec(dialog);
    // The dialog has already written the item. add returns the row where m_list placed it, so the
    // whole tree is rebuilt and that row selected.
    if (const auto& added = dialog.added()) {
        const int row = m_list.add(*added);
        showRows();
        selectRow(row);
    }
}

void frmToDo::mnuDeleteItem_Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // Dropped from m_list and from the tree together, so their indexes stay aligned. There is no
    // confirmation, and the database changes only when Done saves.
    m_list.remove(row);
    delete ListView1->takeTopLevelItem(row);
}

void frmToDo::mnuEditItem_Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The dialog gets the item as shown; the changed version may land on another row, which
    // replace returns.
    frmEditToDo dialog(m_list.at(row), this);
    ModalWindows::exec(dialog);
    if (const auto& changed = dialog.changed()) {
        const int now = m_list.replace(row, *changed);
        showRows();
        selectRow(now);
    }
}

void frmToDo::mnuPrint_Click() {
    // Prints the list in its shown order; only a failure brings a message.
    if (const std::optional<QString> failure = ToDoPrinting::print(m_list.items()))
        Dialogs::msgBox(*failure);
}

void frmToDo::mnuDone_Click() {
    BusyCursor busy;
    ToDoItems::Saved saved;
    try {
        // The whole list and the removed items go to save in one call.
        saved = ToDoItems::save(Database::open(m_path), m_list.items(), m_list.removed());
    } catch (const AppError& e) {
        busy.release();
        Dialogs::msgBox(QStringLiteral("There was an error in returning from the To Do List: ") +
                        e.description());
        return;
    }
    // With nothing to tell the user, the window closes.
    if (saved.kept == 0 && saved.conflicts.isEmpty()) {
        accept();
        return;
    }
    // Others added items meanwhile, or touched items that this window changed or deleted: the
    // window shows the list as saved, and stays open so that the user sees them.
    busy.release();
    // The window now shows the list as saved, and the sort indicator is set to match it.
    m_list = ToDoList(saved.items);
    showRows();
    showSortIndicator();
    // Conflicts are told first, then the count of kept items, each in a box of its own.
    if (!saved.conflicts.isEmpty())
        Dialogs::msgBox(conflictMessage(saved.conflicts));
    if (saved.kept > 0)
        Dialogs::msgBox(
            QStringLiteral("The to-do list has been saved. It also holds %1 that another window or "
                           "program added or changed while this list was open; %2 kept at the end "
                           "of the list.")
                .arg(saved.kept == 1 ? QStringLiteral("1 item")
                                     : QStringLiteral("%1 items").arg(saved.kept),
                     saved.kept == 1 ? QStringLiteral("it is") : QStringLiteral("they are")));
}

QString frmToDo::conflictMessage(const QList<ToDoItems::Conflict>& conflicts) {
    QString text = QStringLiteral("The to-do list has been saved, but another window or program "
                                  "changed or deleted these items while this list was open:");
    for (const ToDoItems::Conflict& conflict : conflicts) {
        // Each item is named by its text and its client or project.
        const QString item =
            QStringLiteral("\"%1\" (%2)").arg(conflict.item.thingToDo, conflict.item.name());
        switch (conflict.kind) {
        case ToDoItems::Conflict::BothChanged:
            text += QStringLiteral("\n- %1: changed in this list and elsewhere; your version is "
                                   "saved, and the other is kept as an item of its own.")
                        .arg(item);
            break;
        case ToDoItems::Conflict::DeletedElsewhere:
            text += QStringLiteral("\n- %1: changed in this list, deleted elsewhere; your version "
                                   "is saved.")
                        .arg(item);
            break;
        case ToDoItems::Conflict::ChangedElsewhere:
            text += QStringLiteral("\n- %1: deleted in this list, changed elsewhere; the changed "
                                   "item is kept.")
                        .arg(item);
            break;
        }
    }
    return text;
}

bool frmToDo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::Resize) {
        Form_Resize(); // the columns share the list's width
    } else if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        // Delete removes the selected row at once, as the menu does.
        case Qt::Key_Delete:
            mnuDeleteItem_Click();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // Return, Enter and Escape all leave the way Return does, without saving.
        case Qt::Key_Escape:
            mnuReturn_Click();
            // Handled keys are consumed, so the tree does not act on them as well.
            return true;
        default:
            break;
        }
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        ListView1_MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        ListView1_MouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // Everything else still reaches the list after the handlers above, mouse presses included, so
    // selection keeps working.
    return QDialog::eventFilter(watched, event);
}
