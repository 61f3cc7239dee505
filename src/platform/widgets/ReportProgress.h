#pragma once

#include "platform/reporting/ReportRendering.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a long job on a report (counting its pages, printing, saving as a PDF file),
// in a dialog with a Cancel button over the window that began it. The dialog is made when the
// job first tells its progress (after the print dialog the job may open) and shows once the
// job has run for half a second from there, so a short job shows none.
class ReportProgress {
public:
    // `drawing` names the job's pages ("Printing page %1 of %2").
    ReportProgress(QWidget* parent, const QString& drawing);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    // The job's progress callback: false once the user has cancelled.
    ReportRendering::ProgressFn callback();

private:
    bool update(const ReportRendering::Progress& progress);

    QPointer<QWidget> m_parent;
    QString m_drawing;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
};
