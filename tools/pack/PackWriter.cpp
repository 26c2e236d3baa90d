#include "PackWriter.h"

#include "resources/ScrambledZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace zemora {

namespace fs = std::filesystem;

namespace {

std::string zipError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// Adds the folder's entries, sorted by their names inside the pack.
std::string addEntries(zip_t* archive, const fs::path& root)
{
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec)
        return "cannot list " + root.string() + ": " + ec.message();
    // zziplib cannot open an archive without entries, so such a pack would only fail later.
    if (entries.empty())
        return root.string() + " is empty";
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = entry.lexically_relative(root).generic_string();
        if (fs::is_directory(entry, ec)) {
            const zip_int64_t index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0)
                return "cannot add folder " + name + ": " + zipError(archive);
            // A folder entry would otherwise carry the time of packing, so the same folder would not always
            // give the same pack; files already carry their own modification time.
            struct stat info {};
            if (stat(entry.c_str(), &info) == 0)
                zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), info.st_mtime, 0);
        } else if (fs::is_regular_file(entry, ec)) {
            zip_source_t* source = zip_source_file(archive, entry.c_str(), 0, -1);
            if (!source)
                return "cannot read " + entry.string() + ": " + zipError(archive);
            const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                return "cannot add " + name + ": " + zipError(archive);
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        }
    }
    return "";
}

std::string scrambleInto(const fs::path& plainZip, const fs::path& pack)
{
    std::ifstream in(plainZip, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return "cannot read back " + plainZip.string();
    scrambleBytes(bytes.data(), bytes.size());
    std::ofstream out(pack, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? "" : "cannot write " + pack.string();
}

} // namespace

std::string writePack(const std::string& folder, const std::string& pack)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return folder + " is not a folder";
    const fs::path target = fs::absolute(pack, ec);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    const fs::path plainZip = target.string() + ".zip-part";
    const fs::path scrambled = target.string() + ".part";
    fs::remove(plainZip, ec);

    int code = 0;
    zip_t* archive = zip_open(plainZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return "cannot create " + plainZip.string() + ": " + text;
    }
    std::string problem = addEntries(archive, fs::path(folder));
    if (!problem.empty()) {
        zip_discard(archive);
        return problem;
    }
    if (zip_close(archive) < 0) {
        problem = "cannot write " + plainZip.string() + ": " + zipError(archive);
        zip_discard(archive);
        fs::remove(plainZip, ec);
        return problem;
    }
    problem = scrambleInto(plainZip, scrambled);
    fs::remove(plainZip, ec);
    if (problem.empty()) {
        fs::rename(scrambled, target, ec);
        if (ec)
            problem = "cannot rename " + scrambled.string() + ": " + ec.message();
    }
    if (!problem.empty())
        fs::remove(scrambled, ec);
    return problem;
}

} // namespace zemora
