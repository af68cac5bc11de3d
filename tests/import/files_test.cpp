// The import's files as the system has them: outputs written through links, over files whose
// mode is kept, to devices and FIFOs directly, never leaving a temporary file behind; inputs
// that can be read only once.

#include "TableImport.h"
#include "importer.h"
#include "scratch_dir.h"
#include "source_tree.h"
#include "temporary_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace TableImport;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in the folder but the given names.
std::vector<std::string> others(const fs::path& folder, const std::vector<std::string>& known) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            found.push_back(name);
        }
    }
    return found;
}

class OutputFiles : public TestSupport::ScratchDir {};

TEST_F(OutputFiles, ALinkIsFollowedAndStaysALink) {
    const std::string target = write("real.tessaro", "old");
    fs::create_symlink("real.tessaro", dir_ / "link.tessaro");
    OutputFile output((dir_ / "link.tessaro").string());
    output.Write("new");
    output.Commit();
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.tessaro"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(others(dir_, {"real.tessaro", "link.tessaro"}), std::vector<std::string>{});

    // A link to a file not there yet makes that file.
    fs::create_symlink("made.tessaro", dir_ / "dangling");
    OutputFile made((dir_ / "dangling").string());
    made.Write("made");
    made.Commit();
    EXPECT_EQ(readFile(dir_ / "made.tessaro"), "made");
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
}

TEST_F(OutputFiles, AReplacedFileKeepsItsMode) {
    const std::string path = write("private.tessaro", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    OutputFile output(path);
    output.Write("new");
    output.Commit();
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(path), "new");

    // A new file gets the mode that the umask leaves, as any new file does.
    const mode_t mask = ::umask(022);
    OutputFile fresh((dir_ / "fresh.tessaro").string());
    fresh.Commit();
    ::umask(mask);
    ASSERT_EQ(::stat((dir_ / "fresh.tessaro").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(OutputFiles, AFailureOrAnUncommittedFileLeavesNothingBehind) {
    const std::string path = write("kept.tessaro", "earlier");
    {
        OutputFile output(path);
        output.Write("half a collection");
    }
    EXPECT_EQ(readFile(path), "earlier");
    EXPECT_EQ(others(dir_, {"kept.tessaro"}), std::vector<std::string>{});

    // Twice in a row: never a second name beside the first.
    for (int i = 0; i < 2; ++i) {
        OutputFile output(path);
        output.Write("whole");
        output.Commit();
    }
    EXPECT_EQ(others(dir_, {"kept.tessaro"}), std::vector<std::string>{});

    try {
        OutputFile folder(dir_.string());
        FAIL() << "a folder was opened for writing";
    } catch (const IoError& error) {
        EXPECT_EQ(error.reason(), "Is a directory");
    }
}

TEST_F(OutputFiles, ADeviceIsWrittenDirectly) {
    OutputFile output("/dev/null");
    EXPECT_TRUE(output.Direct());
    output.Write("anything");
    output.Commit();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    for (const auto& entry : fs::directory_iterator("/dev")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".null.")) << entry.path();
    }
    try {
        OutputFile full("/dev/full");
        full.Write("x");
        full.Commit();
        FAIL() << "/dev/full took a write";
    } catch (const IoError& error) {
        EXPECT_EQ(IoErrorText(error), "/dev/full: No space left on device");
        EXPECT_EQ(error.action(), IoError::TAction::Write);
    }
}

TEST_F(OutputFiles, AFifoIsWrittenDirectly) {
    const fs::path fifo = dir_ / "pipe.tessaro";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(fifo); });
    {
        OutputFile output(fifo.string());
        EXPECT_TRUE(output.Direct());
        output.Write("through the pipe");
        output.Commit();
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(others(dir_, {"pipe.tessaro"}), std::vector<std::string>{});
}

// A signal that ends the program removes the temporary file first.
TEST_F(OutputFiles, ASignalRemovesTheTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveTemporaryFilesOnSignals();
            OutputFile output((dir_ / "ended.tessaro").string());
            output.Write("half");
            std::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(others(dir_, {}), std::vector<std::string>{});
    }
}

class TableInputs : public TestSupport::ScratchDir {};

const std::string kTable = "outlook,play\nsunny,no\nrain,yes\n";

// A FIFO is read once: copied first when it may have to be read again as Windows-1252, read
// as it comes when the encoding is given; the import never waits for a second writer.
TEST_F(TableInputs, AFifoIsReadOnce) {
    for (const std::vector<std::string>& encoding :
         std::vector<std::vector<std::string>>{{}, {"--encoding", "utf-8"}}) {
        const fs::path fifo = dir_ / "days.csv";
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << kTable; });
        std::ostringstream out;
        std::ostringstream err;
        std::vector<std::string> args{fifo.string(), "--output", "-"};
        args.insert(args.end(), encoding.begin(), encoding.end());
        const int code = ImportCli::RunImporter(args, out, err);
        writer.join();
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_NE(out.str().find("[no]\noutlook = sunny\n[yes]\noutlook = rain\n"),
                  std::string::npos)
            << out.str();
    }
}

// Standard input as "-", from a pipe and from a file (read from where it stands, here after a
// line the shell has taken); the collection then goes to standard output unless named.
TEST_F(TableInputs, StandardInputIsRead) {
    const std::string program = TestSupport::FromTestProgram(TESSARO_IMPORT_FROM_TEST);
    const std::string table = write("days.csv", kTable);
    const std::string afterALine = write("more.csv", "taken by the shell\n" + kTable);
    for (const std::string& command : std::vector<std::string>{
             "cat '" + table + "' | '" + program + "' -", "'" + program + "' - < '" + table + "'",
             "cat '" + table + "' | '" + program + "' /dev/stdin --output -",
             "{ read -r line; '" + program + "' -; } < '" + afterALine + "'"}) {
        SCOPED_TRACE(command);
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, got);
        }
        EXPECT_EQ(::pclose(pipe), 0) << out;
        EXPECT_TRUE(out.starts_with("// ")) << out;
        EXPECT_NE(out.find("{ no | yes }\noutlook = sunny\noutlook = rain\n"), std::string::npos)
            << out;
    }
}

TEST_F(TableInputs, AStreamReadRowByRowIsNotCopied) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        const std::string bytes = kTable;
        [[maybe_unused]] const auto written = ::write(ends[1], bytes.data(), bytes.size());
        ::close(ends[1]);
    });
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    TTableRows table(TTableSource{path, std::nullopt});
    BayesU::TTableHead head;
    TProblem problem;
    ASSERT_TRUE(table.ReadHead(head, problem)) << problem.Reason;
    std::size_t line = 0;
    std::vector<BayesU::TCell> cells;
    std::vector<std::string> rows;
    while (table.NextRow(line, cells, problem)) {
        rows.push_back(std::to_string(line) + ": " + std::string(cells[0].Text));
    }
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(problem.Reason, "");
    EXPECT_EQ(rows, (std::vector<std::string>{"2: sunny", "3: rain"}));
}

} // namespace
