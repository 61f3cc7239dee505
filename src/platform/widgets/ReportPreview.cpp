/*
 * Shows a report one page at a time in a dialog. The constructor lays out the first page at once,
 * then a zero-interval timer runs layOutMore() in 30 ms slices whenever the event loop is idle,
 * until the document is complete. Printing, saving and "Last" go through runJob(), which pauses
 * that timer, shows a ReportProgress, and restarts the timer if pages are still left.
 * updateControls() is called after every change to the page count or the current page, and
 * render() draws m_index at the zoom's resolution.
 */
#include "ReportPreview.h"

#include "PrinterDialog.h"
#include "ReportProgress.h"
#include "platform/base/AppError.h"
#include "platform/reporting/Report.h"
#include "platform/reporting/ReportRendering.h"
#include "platform/widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The zoom percentages are relative to this resolution: 100% draws the page at 96 dots per inch.
constexpr int ScreenDpi = 96;
// The two fit choices are negative so they cannot clash with a percentage; a negative zoom value
// means "fit to window".
constexpr int FitWidth = -1;
constexpr int FitPage = -2;

QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

ReportPreview::ReportPreview(Report& report, QWidget* parent)
    : QDialog(parent ? parent : ownerWindow()), m_report(report) {
    setWindowTitle(report.caption());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* bar = new QToolBar(this);
    bar->addAction(tr("&Print..."), this, &ReportPreview::printReport);
    bar->addAction(tr("Save as P&DF..."), this, &ReportPreview::savePdf);
    bar->addSeparator();
    m_first = bar->addAction(tr("First"), this, [this] { goToPage(0); });
    m_previous = bar->addAction(tr("Previous"), this, [this] { goToPage(m_index - 1); });
    m_previous->setShortcut(QKeySequence::MoveToPreviousPage);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setMinimum(1);
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_countLabel = new QLabel(bar);
    bar->addWidget(m_countLabel);
    m_next = bar->addAction(tr("Next"), this, [this] { goToPage(m_index + 1); });
    m_next->setShortcut(QKeySequence::MoveToNextPage);
    m_last = bar->addAction(tr("Last"), this, &ReportPreview::goToLastPage);
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    m_zoom->addItem(tr("Page width"), FitWidth);
    m_zoom->addItem(tr("Whole page"), FitPage);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    bar->addWidget(m_zoom);
    bar->addSeparator();
    bar->addAction(tr("&Close"), this, &QDialog::accept);

    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    resize(qMin(available.width(), 900), qMin(available.height(), int(available.height() * 0.9)));

    // The spin box counts from 1 while m_index counts from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { render(); });
    connect(&m_layoutTimer, &QTimer::timeout, this, &ReportPreview::layOutMore);
    m_fitTimer.setSingleShot(true);
    connect(&m_fitTimer, &QTimer::timeout, this, &ReportPreview::render);

    // The first page is counted and laid out now (a failure reaches the caller); the other
    // pages are counted while the window waits for the user, who may read, print or close.
    m_report.document().hasPage(0);
    // An interval of 0 runs layOutMore() each time the event loop has nothing else to do.
    m_layoutTimer.start(0);
    updateControls();
    render();
}

void ReportPreview::layOutMore() {
    try {
        QElapsedTimer slice;
        slice.start();
        ReportDocument& document = m_report.document();
        // Pages are counted until 30 ms have passed or there is no next page, so the window stays
        // responsive between slices.
        while (slice.elapsed() < 30 && document.countNextPage()) {
        }
        if (document.isComplete())
            m_layoutTimer.stop();
    } catch (const AppError& e) {
        // The report cannot be made (a total too large to show, the file gone): said, and the
        // window closes.
        m_layoutTimer.stop();
        Dialogs::msgBox(e.description());
        // Closing the window here also stops the count through done().
        reject();
        return;
    }
    updateControls();
}

void ReportPreview::goToLastPage() {
    ReportDocument& document = m_report.document();
    // The rest of the pages are counted with a progress dialog first; if that is cancelled or
    // fails, the current page is kept.
    if (!document.isComplete() && !runJob(tr("Page %1 of %2"), [&](const auto& progress) {
            ReportRendering::countPages(document, progress);
        }))
        return;
    goToPage(document.pagesCounted() - 1);
}

bool ReportPreview::runJob(const QString& drawing,
                           const std::function<void(const ReportRendering::ProgressFn&)>& job) {
    // The job counts what it needs itself; the count goes on when the window is idle again.
    m_layoutTimer.stop();
    bool done = false;
    try {
        ReportProgress progress(this, drawing);
        const ReportRendering::ProgressFn tell = progress.callback();
        bool cancelled = false;
        // The job's progress is passed on to the dialog's callback, and a refusal is recorded so
        // that done is false even if the job itself returns normally.
        job([&](const ReportRendering::Progress& p) {
            cancelled = !tell(p);
            return !cancelled;
        });
        done = !cancelled;
    } catch (const AppError& e) {
        if (!e.isCancel())
            Dialogs::msgBox(e.description());
    }
    // A failed count means the document cannot be made; the window closes even though the job's
    // error was already shown.
    if (m_report.document().countFailed()) {
        reject(); // the report cannot be made: said already
        return false;
    }
    if (!m_report.document().isComplete())
        m_layoutTimer.start(0);
    updateControls();
    return done;
}

void ReportPreview::goToPage(int index) {
    ReportDocument& document = m_report.document();
    // A page that does not exist, or the page already shown, only refreshes the controls; this
    // also resets the spin box when a number past the end was typed.
    if (index < 0 || !document.hasPage(index) || index == m_index) {
        updateControls();
        return;
    }
    m_index = index;
    updateControls();
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

QString ReportPreview::pageText() {
    const ReportDocument& document = m_report.document();
    return tr("Page %1 of %2%3")
        .arg(m_index + 1)
        .arg(document.pagesCounted())
        .arg(document.isComplete() ? QString() : QStringLiteral("..."));
}

void ReportPreview::updateControls() {
    ReportDocument& document = m_report.document();
    const int laidOut = document.pagesCounted();
    const bool more = !document.isComplete();
    // The trailing "..." means the count is still going, for example " of 120... ".
    m_countLabel->setText(tr(" of %1%2 ").arg(laidOut).arg(more ? QStringLiteral("...") : ""));
    {
        // Blocked so that setting the maximum or value does not call goToPage() again through
        // valueChanged.
        const QSignalBlocker block(m_pageBox);
        // The maximum is at least 1, matching the spin box's minimum, even while no page has been
        // counted.
        m_pageBox->setMaximum(std::max(1, laidOut));
        m_pageBox->setValue(m_index + 1);
    }
    m_first->setEnabled(m_index > 0);
    m_previous->setEnabled(m_index > 0);
    // Next and Last stay enabled on the last counted page while more pages may follow.
    m_next->setEnabled(more || m_index + 1 < laidOut);
    m_last->setEnabled(more || m_index + 1 < laidOut);
}

int ReportPreview::dotsPerInch() const {
    const int choice = m_zoom->currentData().toInt();
    if (choice > 0)
        return ScreenDpi * choice / 100;
    // Paper twips are divided by 1440 to get inches.
    const QSizeF paper = m_report.document().layout().paperTwips / 1440.0;
    // 24 pixels of the viewport are held back as a margin around the page.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const double byWidth = room.width() / paper.width();
    const double byHeight = room.height() / paper.height();
    // For example, an 876-pixel-wide viewport leaves 852 pixels, which on 8.5-inch paper gives
    // about 100 dots per inch. "Whole page" takes the smaller of the width and height ratios, and
    // the result never drops below 24.
    return std::max(24, int(choice == FitPage ? std::min(byWidth, byHeight) : byWidth));
}

void ReportPreview::render() {
    const qreal ratio = devicePixelRatioF();
    // The page is drawn at physical pixels, for example 200 dots at 100 dots per inch on a ratio-2
    // screen. The pixmap's ratio is then set so that it still shows at the logical size.
    m_image = ReportRendering::pageImage(m_report.document(), m_index, int(dotsPerInch() * ratio));
    QPixmap pixmap = QPixmap::fromImage(m_image);
    pixmap.setDevicePixelRatio(ratio);
    m_view->setPixmap(pixmap);
    m_view->adjustSize();
}

void ReportPreview::done(int result) {
    // The timer is stopped so that no count slice runs after the window has closed.
    m_layoutTimer.stop();
    QDialog::done(result);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A page fitted to the window follows its size, once the layout has settled.
    if (m_zoom->currentData().toInt() < 0)
        m_fitTimer.start(0);
}

void ReportPreview::printReport() {
    runJob(tr("Printing page %1 of %2"),
           [this](const ReportRendering::ProgressFn& progress) { m_report.printOut(progress); });
}

void ReportPreview::savePdf() {
    QString path;
    try {
        // The file name is asked for before the job starts; Cancel throws, which ends quietly
        // here, and any other error is shown.
        path = PrinterDialog::askPdfFileName(m_report.caption());
    } catch (const AppError& e) {
        if (!e.isCancel())
            Dialogs::msgBox(e.description());
        return;
    }
    runJob(tr("Saving page %1 of %2"), [this, &path](const ReportRendering::ProgressFn& progress) {
        m_report.saveAsPdf(path, progress);
    });
}
