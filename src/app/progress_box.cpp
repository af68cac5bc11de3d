#include "progress_box.h"

#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace MainF {

ProgressBox::ProgressBox(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tessaro"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Text = new QLabel(text, this);
    Text->setTextFormat(Qt::PlainText);
    layout->addWidget(Text);
    Bar = new QProgressBar(this);
    Bar->setRange(0, kSteps);
    Bar->setValue(0);
    Bar->setMinimumWidth(320);
    layout->addWidget(Bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressBox::reject);
    layout->addWidget(buttons);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] { Bar->setValue(done_.load()); });
}

void ProgressBox::Run(const std::function<void(TableImport::TProgress&)>& work) {
    done_ = 0;
    cancelled_ = false;
    finished_ = false;
    failure_ = nullptr;
    TableImport::TProgress progress{
        [this](std::uint64_t part, std::uint64_t total) {
            if (total != 0) {
                done_.store(static_cast<int>(std::min(part, total) * kSteps / total));
            }
            return !cancelled_.load();
        },
        false};
    QFutureWatcher<void> watcher;
    connect(&watcher, &QFutureWatcher<void>::finished, this, [this] {
        finished_ = true;
        timer_->stop();
        accept();
    });
    // Errors are carried back as they are, not as Qt's wrapper of an unknown exception.
    watcher.setFuture(QtConcurrent::run(&workers_, [this, &work, &progress] {
        try {
            work(progress);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }));
    timer_->start();
    // The watcher tells of the end through the event loop, so even work done before the box
    // shows closes it.
    exec();
    if (!finished_) {
        // The box was closed from outside (its window went away): the work stops at its next
        // report.
        cancelled_ = true;
    }
    watcher.waitForFinished();
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void ProgressBox::reject() {
    if (finished_) {
        QDialog::reject();
        return;
    }
    cancelled_ = true;
    CancelButton->setEnabled(false);
    Text->setText(QStringLiteral("Cancelling…"));
}

} // namespace MainF
