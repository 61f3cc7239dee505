/*
 * Turns a job's progress calls into a modal progress dialog with a Cancel button. The dialog is
 * made on the first call, its text and bar are refreshed at most every 50 ms (and on the last
 * step), and each call returns false once Cancel has been pressed. The dialog is destroyed with
 * the ReportProgress object.
 */
#include "ReportProgress.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>

namespace {

// The dialog follows the job this often, so that updating it costs the job nothing.
constexpr int UpdateMilliseconds = 50;

} // namespace

ReportProgress::ReportProgress(QWidget* parent, const QString& drawing)
    : m_parent(parent), m_drawing(drawing) {
}

ReportProgress::~ReportProgress() = default;

ReportRendering::ProgressFn ReportProgress::callback() {
    return [this](const ReportRendering::Progress& progress) {
        return update(progress);
    };
}

bool ReportProgress::update(const ReportRendering::Progress& progress) {
    if (!m_dialog) {
        // Auto close and auto reset are off, so that reaching the maximum neither hides the dialog
        // nor clears its cancel state. The 500 ms minimum duration keeps short jobs from showing
        // any dialog.
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setWindowTitle(m_parent ? m_parent->windowTitle() : QString());
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(500);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setValue(0);
        m_sinceUpdate.start();
    }
    const bool last = progress.done >= progress.total;
    // Calls within 50 ms of the last update skip the drawing but still report a cancel.
    if (m_sinceUpdate.elapsed() < UpdateMilliseconds && !last)
        return !m_dialog->wasCanceled();
    m_sinceUpdate.restart();
    const QLocale locale;
    if (progress.stage == ReportRendering::Progress::Counting) {
        m_dialog->setLabelText(
            QObject::tr("Counting the pages: record %1 of %2")
                .arg(locale.toString(progress.done), locale.toString(progress.total)));
    } else {
        m_dialog->setLabelText(
            m_drawing.arg(locale.toString(progress.done), locale.toString(progress.total)));
    }
    // A total of 0 is shown as a range of 0 to 1, and the value is capped at the range's top.
    m_dialog->setRange(0, std::max(1, progress.total));
    m_dialog->setValue(std::min(progress.done, std::max(1, progress.total)));
    // The Cancel button is pressed between two pages.
    QApplication::processEvents();
    return !m_dialog->wasCanceled();
}
