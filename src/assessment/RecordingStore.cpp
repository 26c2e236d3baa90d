/*
 * Turns a recording's session header and chosen name into a file name, reads such names back,
 * lists matching files and saves recordings. encodeField and decodeField invert each other per
 * text field, and the fields are joined and split on '~', so findRecordings can filter by lesson
 * id and user without opening a file. saveRecording builds the name and serialises the data under
 * the recording's lock. It then writes the bytes to a ".tmp" sibling through writeDurably and
 * renames that into place; only after the rename does the recording take the name and get
 * registered.
 */
#include "assessment/RecordingStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "assessment/RecordingFile.h"
#include "assessment/SessionRecording.h"
#include "platform/Log.h"

namespace zemora {
namespace {

// This character never appears inside an encoded field, because '~' is not in the plain set and is
// written as "%7E". That keeps the split into six parts unambiguous.
constexpr char kSeparator = '~';
constexpr char kExtension[] = ".sn2";
// saveRecording checks this before creating any folder or writing any byte, so an overlong name
// fails without side effects.
constexpr size_t kMaxFileNameBytes = 255;

bool plain(unsigned char c)
{
    return std::isalnum(c) || std::strchr(" +,-.@_()", c) != nullptr;
}

std::string encodeField(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The zero test is needed because std::strchr finds the set's terminator when c is 0,
        // which would count NUL as plain.
        if (c != 0 && plain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            // Each escaped byte is written as its high nibble, then its low nibble: '/' (0x2F)
            // becomes "%2F" and '~' (0x7E) becomes "%7E".
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool decodeField(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A '%' needs two hex digits after it, so a trailing "%4" or a "%G1" makes the whole name
        // unreadable. Lower-case digits are accepted as well.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
        i += 2;
    }
    return true;
}

std::string trim(const std::string& s)
{
    const size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

// Writes all bytes and forces them to disk; false with errno set on any failure.
bool writeDurably(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A write that returns zero bytes without an error is
        // reported as ENOSPC, so the caller still gets an errno to report.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int saved = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The bytes reach the disk before saveRecording renames the file, so the final name only ever
    // points at complete contents.
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

}  // namespace

std::string startTimeLabel(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string recordingFileName(const SessionInfo& info, const std::string& name)
{
    const std::string label = trim(name);
    const std::string fields[] = {label.empty() ? startTimeLabel(info.startTime) : label,
                                  info.lessonKind == 1 ? "lab" : "freestyle",
                                  info.courseFolder,
                                  info.lessonFolder,
                                  info.lessonId,
                                  info.userName};
    std::string out = encodeField(fields[0]);
    out += kSeparator;
    // The kind is always "lab" or "freestyle", so it is written unencoded. Every lessonKind other
    // than 1 maps to freestyle.
    out += fields[1];
    for (size_t i = 2; i < std::size(fields); ++i) {
        out += kSeparator;
        out += encodeField(fields[i]);
    }
    return out + kExtension;
}

std::optional<RecordingFileName> parseRecordingFileName(const std::string& fileName)
{
    const size_t ext = sizeof kExtension - 1;
    if (fileName.size() <= ext || fileName.compare(fileName.size() - ext, ext, kExtension) != 0)
        return std::nullopt;
    const std::string stem = fileName.substr(0, fileName.size() - ext);
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits on every '~' and keeps empty pieces, so "a~~b" gives three parts and an empty course
    // folder still counts as a field.
    for (size_t at; (at = stem.find(kSeparator, start)) != std::string::npos; start = at + 1)
        parts.push_back(stem.substr(start, at - start));
    parts.push_back(stem.substr(start));
    if (parts.size() != 6 || (parts[1] != "lab" && parts[1] != "freestyle"))
        return std::nullopt;
    RecordingFileName out;
    out.lessonKind = parts[1] == "lab" ? 1 : 0;
    if (!(decodeField(parts[0], out.label) && decodeField(parts[2], out.courseFolder) &&
          decodeField(parts[3], out.lessonFolder) && decodeField(parts[4], out.lessonId) &&
          decodeField(parts[5], out.userName)))
        return std::nullopt;
    return out;
}

std::vector<std::string> findRecordings(const std::string& sessionsFolder, const std::string& lessonId,
                                        const std::string& userName)
{
    std::vector<std::pair<std::string, std::string>> found;  // label, path
    std::error_code ec;
    // A missing or unreadable folder sets ec, which ends the loop with nothing found. An error
    // while advancing stops the listing at that point.
    for (std::filesystem::directory_iterator it(sessionsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const auto name = parseRecordingFileName(it->path().filename().string());
        if (name && name->lessonId == lessonId && (userName.empty() || name->userName == userName))
            found.emplace_back(name->label, it->path().string());
    }
    // The pairs sort by label, then by path. Start-time labels order chronologically as text,
    // while given names sort alphabetically among them.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found)
        paths.push_back(std::move(f.second));
    return paths;
}

RecordingSaveResult saveRecording(SessionRecording& recording, const MetricsManager& metrics,
                                  const std::string& sessionsFolder, const std::string& name,
                                  RecordingRegistrar* registrar)
{
    RecordingSaveResult result;
    result.fileName = recordingFileName(recording.info(), name);
    result.path = (std::filesystem::path(sessionsFolder) / result.fileName).string();
    auto fail = [&](const std::string& reason) {
        result.error = reason;
        logFormat("Error: the session recording \"%s\" was not saved: %s", result.path.c_str(), reason.c_str());
        return result;
    };
    if (result.fileName.size() > kMaxFileNameBytes)
        return fail("the file name is longer than " + std::to_string(kMaxFileNameBytes) + " bytes");
    std::error_code ec;
    std::filesystem::create_directories(sessionsFolder, ec);
    if (ec)
        return fail("cannot create the folder: " + ec.message());

    const std::string bytes =
        recording.withData([&](const RecordingData& data) { return serializeRecording(data, metrics); });
    // The temporary file sits in the target's folder so the rename below replaces the target in
    // one step. An older file of the same name stays intact until then.
    const std::string temporary = result.path + ".tmp";
    if (!writeDurably(temporary, bytes)) {
        // errno is read before the cleanup, and the cleanup uses the error_code overload, so the
        // removal cannot change the reported reason.
        const std::string reason = std::strerror(errno);
        std::filesystem::remove(temporary, ec);
        return fail(reason);
    }
    if (std::rename(temporary.c_str(), result.path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::filesystem::remove(temporary, ec);
        return fail(reason);
    }
    result.saved = true;
    // The new name is the file name without ".sn2", the same name loadRecordingFile gives on
    // reading.
    recording.setName(result.fileName.substr(0, result.fileName.size() - (sizeof kExtension - 1)));
    // A null registrar skips registration and leaves registered false. A refused registration is
    // logged, but the save still counts as saved.
    if (registrar) {
        result.registered = registrar->registerRecording(result.fileName);
        if (!result.registered)
            logFormat("Error: the session recording \"%s\" was saved but could not be entered in the user database",
                      result.fileName.c_str());
    }
    logFormat("Saved the session recording \"%s\" (%zu bytes)", result.path.c_str(), bytes.size());
    return result;
}

}  // namespace zemora
