#include "import_command.h"

#include "TableImport.h"
#include "file_names.h"
#include "message_text.h"
#include "startup.h"
#include "text_conversion.h"
#include "user_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace MainF {

namespace {

// Undoes QFile::encodeName. Paths are in the file system's encoding, so they are not read as
// UTF-8.
QString fromPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

void refuse(UserDialogs& dialogs, const std::string& table, const TableImport::TProblem& problem) {
    dialogs.showError(ErrorCaption(),
                      QStringLiteral("The table %1 cannot be imported as a collection.")
                          .arg(FromUtf8(BayesU::QuotedText(BayesU::FileNamePart(table)))),
                      fromPath(BayesU::FormatProblem(BayesU::FileNamePart(table), problem)));
}

std::optional<QString> importTable(UserDialogs& dialogs) {
    const std::optional<QString> tableName = dialogs.askTableFile();
    if (!tableName) {
        return std::nullopt;
    }
    // The name as the file system spells it, which need not be UTF-8.
    const std::string table = QFile::encodeName(*tableName).toStdString();
    // Read twice: once for the plan, once for the import.
    const TableImport::TOpenedTable opened(TableImport::TTableSource{table, std::nullopt}, true);
    const bool large = opened.Bytes().Size() >= kProgressBytes;
    // A large table is read on a worker thread under a progress box, a small one right here.
    const auto withProgress = [&](const QString& text,
                                  const std::function<bool(TableImport::TProgress*)>& work) {
        if (!large) {
            return work(nullptr);
        }
        bool done = false;
        dialogs.runWithProgress(text,
                                [&](TableImport::TProgress& progress) { done = work(&progress); });
        return done;
    };
    const QString fileName = QFileInfo(*tableName).fileName();

    TableImport::TImportPlan plan;
    TableImport::TProblem problem;
    bool cancelled = false;
    const auto propose = [&](const TableImport::TReadOptions& options,
                             TableImport::TImportPlan& proposed) {
        return withProgress(
            QStringLiteral("Reading %1…").arg(fileName), [&](TableImport::TProgress* progress) {
                const bool ok =
                    TableImport::ProposePlan(opened, options, proposed, problem, progress);
                cancelled = progress != nullptr && progress->Cancelled;
                return ok;
            });
    };
    if (!propose({}, plan)) {
        if (!cancelled) {
            refuse(dialogs, table, problem);
        }
        return std::nullopt;
    }
    // The dialog's own readings: with other missing markers, a failure told in the dialog; and
    // the import scanned to tell what the plan cannot foresee, for a table read in a blink.
    ImportReading reading;
    reading.Propose = [&](const TableImport::TReadOptions& options, TableImport::TImportPlan& again,
                          QString& why) {
        try {
            if (propose(options, again)) {
                return true;
            }
            why = cancelled ? QString()
                            : fromPath(BayesU::FormatProblem(BayesU::FileNamePart(table), problem));
        } catch (const TableImport::IoError& error) {
            why = FromUtf8(TableImport::IoErrorText(error));
        }
        return false;
    };
    if (!large) {
        reading.Scan = [&](const TableImport::TImportPlan& chosen, TableImport::TTableScan& scan,
                           TableImport::TProblem& refusal) {
            try {
                return TableImport::ScanTable(opened, TableImport::PlanOptions(chosen), scan,
                                              refusal);
            } catch (const TableImport::IoError& error) {
                refusal = TableImport::TProblem{0, TableImport::IoErrorText(error)};
                return false;
            }
        };
    }

    // Whatever ends an attempt after the dialog (a cancelled save, a refusal, Cancel under the
    // progress box, a file that cannot be written) brings the dialog back with the person's
    // choices; only Cancel in the dialog ends the command.
    while (dialogs.askImportPlan(fileName, plan, reading)) {
        const std::optional<QString> saveName =
            dialogs.askCollectionSaveFile(fromPath(TableImport::DefaultCollectionPath(table)));
        if (!saveName) {
            continue;
        }
        if (QFileInfo(*saveName) == QFileInfo(*tableName)) {
            dialogs.showError(
                ErrorCaption(),
                QStringLiteral("The collection cannot replace the table it comes from."),
                QString());
            continue;
        }
        const std::string output = QFile::encodeName(*saveName).toStdString();
        TableImport::TTableScan scan;
        bool imported = false;
        try {
            imported = withProgress(QStringLiteral("Importing %1…").arg(fileName),
                                    [&](TableImport::TProgress* progress) {
                                        const bool ok = TableImport::RunImport(
                                            opened, plan, output, scan, problem, progress);
                                        cancelled = progress != nullptr && progress->Cancelled;
                                        return ok;
                                    });
        } catch (const TableImport::IoError& error) {
            dialogs.showError(ApplicationTitle(), FromUtf8(TableImport::IoErrorText(error)),
                              QString());
            continue;
        }
        if (!imported) {
            if (!cancelled) {
                refuse(dialogs, table, problem);
            }
            continue;
        }
        const QString summary = ImportSummary(scan);
        if (!summary.isEmpty()) {
            dialogs.showInformation(InformationCaption(), summary);
        }
        return *saveName;
    }
    return std::nullopt;
}

} // namespace

QString ImportSummary(const TableImport::TTableScan& scan) {
    QStringList paragraphs;
    // With a value for missing cells, only the rows without a result are left out.
    if (scan.RowsLeftOut != 0 && scan.MissingAs) {
        paragraphs << (scan.RowsLeftOut == 1
                           ? QStringLiteral("1 row without a result was left out.")
                           : QStringLiteral("%1 rows without a result were left out.")
                                 .arg(static_cast<qulonglong>(scan.RowsLeftOut)));
    } else if (scan.RowsLeftOut != 0) {
        paragraphs << (scan.RowsLeftOut == 1
                           ? QStringLiteral("1 row with a missing value was left out.")
                           : QStringLiteral("%1 rows with a missing value were left out.")
                                 .arg(static_cast<qulonglong>(scan.RowsLeftOut)));
    }
    for (const TableImport::TRemark& remark : scan.Remarks) {
        QString sentence = FromUtf8(remark.Window);
        if (!sentence.isEmpty()) {
            sentence[0] = sentence[0].toUpper();
            paragraphs << sentence + QLatin1Char('.');
        }
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

std::optional<QString> ImportTable(UserDialogs& dialogs) {
    try {
        return importTable(dialogs);
    } catch (const TableImport::IoError& error) {
        // Told as tessaro-import tells it: the path and the reason.
        dialogs.showError(ApplicationTitle(), FromUtf8(TableImport::IoErrorText(error)), QString());
        return std::nullopt;
    }
}

} // namespace MainF
