// Stand-alone fuzz driver for compilers without libFuzzer: replays every file of the seed corpus, then
// deterministic mutations of them (bit flips, truncation, byte runs, splices), through the target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Every input goes through this target, the seeds first and then the mutations; its return value
// is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened adds an empty input.
void addFile(const std::filesystem::path& path, std::vector<Bytes>& corpus)
{
    std::ifstream in(path, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void mutate(Bytes& b, const std::vector<Bytes>& corpus, std::mt19937& rng)
{
    // Six kinds: 0 flips one bit, 1 truncates, 2 overwrites a byte, 3 inserts 1 to 8 copies of one
    // byte from a short list, 4 splices in the tail of a corpus entry, 5 deletes up to 16 bytes.
    const int kind = static_cast<int>(rng() % 6);
    // Every kind but the splice picks a position as rng() % b.size(), which would divide by zero
    // on an empty input, so an empty input gets one random byte instead.
    if (b.empty() && kind != 4) {
        b.push_back(static_cast<uint8_t>(rng()));
        return;
    }
    switch (kind) {
    case 0: b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
    // The new length is 0 to size - 1, so truncation always shortens; a 1-byte input becomes
    // empty.
    case 1: b.resize(rng() % b.size()); break;
    case 2: b[rng() % b.size()] = static_cast<uint8_t>(rng()); break;
    case 3: {
        const size_t at = rng() % b.size();
        const uint8_t interesting[] = {0x00, 0xff, 0x7f, 0x80, '<', '>', '"', '-'};
        b.insert(b.begin() + static_cast<long>(at), 1 + rng() % 8, interesting[rng() % sizeof interesting]);
        break;
    }
    case 4: {
        // The corpus is never empty here, because main adds an empty input when no seed was read.
        const Bytes& other = corpus[rng() % corpus.size()];
        if (!other.empty()) {
            const size_t from = rng() % other.size();
            // b can be empty on this path, so the insert point falls back to the start.
            const size_t at = b.empty() ? 0 : rng() % b.size();
            b.insert(b.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from), other.end());
        }
        break;
    }
    default: {
        const size_t at = rng() % b.size();
        // n is clipped to the bytes left, so at 10 in a 12-byte input at most 2 bytes go.
        const size_t n = std::min<size_t>(b.size() - at, 1 + rng() % 16);
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
    }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Overridden by -runs=N; atol returns 0 for text that is not a number, which leaves only the
    // seed replay.
    long runs = 10000;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atol(argv[i] + 6);
            continue;
        }
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    addFile(e.path(), corpus);
        } else if (std::filesystem::is_regular_file(p)) {
            addFile(p, corpus);
        }
    }
    // With no readable seed, one empty input keeps corpus indexing valid for the mutations.
    if (corpus.empty())
        corpus.emplace_back();
    for (const Bytes& b : corpus)
        LLVMFuzzerTestOneInput(b.data(), b.size());
    // A fixed seed repeats the same random choices on every run for the same corpus in the same
    // order.
    std::mt19937 rng(12345);
    for (long i = 0; i < runs; ++i) {
        Bytes b = corpus[rng() % corpus.size()];
        // Each run stacks 1 to 4 mutations on a copy of one seed, so the corpus itself never
        // changes.
        const int depth = 1 + static_cast<int>(rng() % 4);
        for (int d = 0; d < depth; ++d)
            mutate(b, corpus, rng);
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    // This line is reached only if no input ended the process.
    std::printf("fuzz: %zu seeds, %ld mutated runs, no crash\n", corpus.size(), runs);
    return 0;
}
