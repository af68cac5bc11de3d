// Runs a fuzzer's checks over the files it is given, or the files of the folders it is given,
// one input at a time, without libFuzzer: so that every build of the tests compiles the fuzzers
// against today's interfaces and replays their corpora, and a fuzzer that no longer builds or an
// input that no longer passes shows up in the test suite, not only in the fuzzing step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // A failing check aborts inside the call, naming the input above it.
    std::fprintf(stderr, "%s\n", path.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    bool ok = true;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path path(argv[k]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                ok = Replay(file) && ok;
                ++inputs;
            }
        } else {
            ok = Replay(path) && ok;
            ++inputs;
        }
    }
    std::printf("%zu inputs replayed\n", inputs);
    // No input at all is a mistake in the test's arguments, not a pass.
    return ok && inputs > 0 ? 0 : 1;
}
