#pragma once

// A long piece of work done on a worker thread while a modal box shows how far it has come,
// with Cancel. The work reports through the TProgress it is given, from its own thread; the
// box reads that on its own timer, so the worker never waits for the window, and Cancel
// answers the work's next report with false. The box stays until the work has ended, so
// nothing the work uses goes away under it.

#include "table_reading.h"

#include <QDialog>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace MainF {

class ProgressBox : public QDialog {
    Q_OBJECT

  public:
    ProgressBox(const QString& text, QWidget* parent);

    // Runs Work on a worker thread and returns once it has ended; an exception it throws is
    // thrown here.
    void Run(const std::function<void(TableImport::TProgress&)>& work);

    QLabel* Text = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    // Cancel, Escape and the close button ask the work to stop; the box closes once it has.
    void reject() override;

  private:
    static constexpr int kSteps = 1000;

    // The work runs on a pool of its own: Qt converts and scales images on its global pool and
    // waits for them there, so work that held the global pool's only thread (a machine of one
    // processor) would freeze the window until it ended.
    QThreadPool workers_;
    QTimer* timer_ = nullptr;
    std::atomic<int> done_{0};
    std::atomic<bool> cancelled_{false};
    bool finished_ = false;
    std::exception_ptr failure_;
};

} // namespace MainF
