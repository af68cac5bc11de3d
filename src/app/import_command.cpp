#include "import_command.h"

#include "TableImport.h"
#include "file_names.h"
#include "message_text.h"
#include "text_conversion.h"
#include "user_dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace MainF {

namespace {

QString fromPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

void refuse(UserDialogs& dialogs, const std::string& table, const TableImport::TProblem& problem) {
    dialogs.showError(ErrorCaption(),
                      QStringLiteral("The table %1 cannot be imported as a collection.")
                          .arg(FromUtf8(BayesU::QuotedText(BayesU::FileNamePart(table)))),
                      fromPath(BayesU::FormatProblem(BayesU::FileNamePart(table), problem)));
}

} // namespace

std::optional<QString> ImportTable(UserDialogs& dialogs) {
    const std::optional<QString> tableName = dialogs.askTableFile();
    if (!tableName) {
        return std::nullopt;
    }
    // The name as the file system spells it, which need not be UTF-8.
    const std::string table = QFile::encodeName(*tableName).toStdString();
    // Read twice: once for the plan, once for the import.
    const TableImport::TTableBytes bytes(TableImport::TTableSource{table, std::nullopt}, true);
    TableImport::TImportPlan plan;
    TableImport::TProblem problem;
    if (!TableImport::ProposePlan(bytes, {}, plan, problem)) {
        refuse(dialogs, table, problem);
        return std::nullopt;
    }
    if (!dialogs.askImportPlan(QFileInfo(*tableName).fileName(), plan)) {
        return std::nullopt;
    }

    const std::optional<QString> saveName =
        dialogs.askCollectionSaveFile(fromPath(TableImport::DefaultCollectionPath(table)));
    if (!saveName) {
        return std::nullopt;
    }
    if (QFileInfo(*saveName) == QFileInfo(*tableName)) {
        dialogs.showError(ErrorCaption(),
                          QStringLiteral("The collection cannot replace the table it comes from."),
                          QString());
        return std::nullopt;
    }
    const std::string output = QFile::encodeName(*saveName).toStdString();
    TableImport::TTableScan scan;
    if (!TableImport::RunImport(bytes, plan, output, scan, problem)) {
        refuse(dialogs, table, problem);
        return std::nullopt;
    }
    // The scan's remarks are worded for the command line (they name its options).
    if (scan.RowsLeftOut != 0) {
        dialogs.showInformation(InformationCaption(),
                                scan.RowsLeftOut == 1
                                    ? QStringLiteral("1 row with a missing value was left out.")
                                    : QStringLiteral("%1 rows with a missing value were left out.")
                                          .arg(static_cast<qulonglong>(scan.RowsLeftOut)));
    }
    return *saveName;
}

} // namespace MainF
