#pragma once

// Everything the window asks the person or tells them goes through UserDialogs, so the tests
// can answer the questions and read the messages without a display.

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace TableImport {
struct TImportPlan;
struct TProgress;
struct TReadOptions;
struct TTableScan;
} // namespace TableImport

namespace BayesU {
struct TProblem;
}
namespace TableImport {
using BayesU::TProblem;
} // namespace TableImport

namespace MainF {

// What an import dialog may read of its table again.
struct ImportReading {
    // The plan with other read options (other missing markers): true with the new plan; false
    // with why it could not be read (empty when the person cancelled the reading).
    std::function<bool(const TableImport::TReadOptions& options, TableImport::TImportPlan& plan,
                       QString& why)>
        Propose;
    // The import by the plan scanned and not written, to tell what the plan cannot foresee (cut
    // points chosen by the results): true with what it would write, false with its refusal.
    // Empty for a table too large to be read again at every change.
    std::function<bool(const TableImport::TImportPlan& plan, TableImport::TTableScan& scan,
                       TableImport::TProblem& problem)>
        Scan;
};

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // The collection file to load, or nothing when the person cancels. The name need not
    // belong to an existing file.
    virtual std::optional<QString> askCollectionFile() = 0;
    // Offers this file next time, as if it had been chosen (for files loaded without asking).
    virtual void rememberCollectionFile(const QString& fileName) = 0;
    // The table (CSV or ARFF) to import, or nothing when the person cancels.
    virtual std::optional<QString> askTableFile() = 0;
    // The table (CSV, ARFF or a collection file) whose rows to judge, or nothing on cancel;
    // the dialog opens in Folder (the collection's) unless it is empty.
    virtual std::optional<QString> askTableToClassify(const QString& folder) = 0;
    // The import dialog, starting from Plan (the table's proposal, or the person's choices
    // when it comes back after a refusal), which reads the table again through Reading:
    // true with Plan as the person chose it, false on Cancel.
    virtual bool askImportPlan(const QString& tableName, TableImport::TImportPlan& plan,
                               const ImportReading& reading) = 0;
    // Where to save an imported collection, offering Suggested; nothing on cancel.
    virtual std::optional<QString> askCollectionSaveFile(const QString& suggested) = 0;
    // Where to save the predictions shown, offering Suggested, and whether with every result's
    // product; nothing on cancel.
    struct PredictionsFile {
        QString FileName;
        bool Products = false;
    };
    virtual std::optional<PredictionsFile> askPredictionsSaveFile(const QString& suggested) = 0;
    // Runs Work, which may take long, while a box with Text shows its progress and offers
    // Cancel; Work reports through the TProgress it is given, whose report answers false once
    // Cancel is pressed. Returns when Work has ended; an exception it throws is thrown here.
    virtual void runWithProgress(const QString& text,
                                 const std::function<void(TableImport::TProgress&)>& work) = 0;
    // The smoothing's alpha as the person types it, offering current; nothing on cancel.
    virtual std::optional<QString> askSmoothingAlpha(const QString& current) = 0;
    // A modal error box with one OK button; detail, when not empty, stands under the text.
    virtual void showError(const QString& caption, const QString& text, const QString& detail) = 0;
    // A modal information box with one OK button.
    virtual void showInformation(const QString& caption, const QString& text) = 0;
    // The box about the Qt version the program runs on.
    virtual void showAboutQt() = 0;
};

// The platform's standard captions of the two message kinds.
QString ErrorCaption();
QString InformationCaption();

// The real dialogs, parented to the window.
class QtUserDialogs : public UserDialogs {
  public:
    explicit QtUserDialogs(QWidget* window);

    std::optional<QString> askCollectionFile() override;
    void rememberCollectionFile(const QString& fileName) override;
    std::optional<QString> askTableFile() override;
    std::optional<QString> askTableToClassify(const QString& folder) override;
    bool askImportPlan(const QString& tableName, TableImport::TImportPlan& plan,
                       const ImportReading& reading) override;
    std::optional<QString> askCollectionSaveFile(const QString& suggested) override;
    // The choice of products is the dialog's second file type.
    std::optional<PredictionsFile> askPredictionsSaveFile(const QString& suggested) override;
    // On a worker thread under a ProgressBox.
    void runWithProgress(const QString& text,
                         const std::function<void(TableImport::TProgress&)>& work) override;
    std::optional<QString> askSmoothingAlpha(const QString& current) override;
    void showError(const QString& caption, const QString& text, const QString& detail) override;
    void showInformation(const QString& caption, const QString& text) override;
    void showAboutQt() override;

  private:
    QWidget* window_;
    QFileDialog* openDialog_ = nullptr; // made on first use, owned by the window
    QString lastFile_;
};

} // namespace MainF
