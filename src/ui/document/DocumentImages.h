#pragma once
// The pictures of documents, read by path relative to the document's base URL (any format the image library reads)
// and kept as cairo surfaces for drawing, so the next document with the same picture does not decode it again.
// A picture that cannot be read is logged and stays empty until its file changes.
#include <cstdint>
#include <map>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace zemora {

class DocumentImages {
public:
    DocumentImages() = default;
    ~DocumentImages();
    DocumentImages(const DocumentImages&) = delete;
    DocumentImages& operator=(const DocumentImages&) = delete;

    // The folder relative paths start from: a folder, or a document file whose folder is meant.
    void setBaseUrl(const std::string& baseUrl) { mBaseUrl = baseUrl; }
    // The picture of `src`, or null; `baseUrl` overrides the document's when not empty.
    cairo_surface_t* image(const std::string& src, const std::string& baseUrl = std::string());
    // Forgets every picture.
    void clear();
    // Forgets the pictures when more than `maximum` are kept.
    void limit(size_t maximum);

    static std::string resolve(const std::string& src, const std::string& baseUrl);

private:
    // A decoded picture with the file's size and time of change when it was read: a file changed since is read
    // again.
    struct Entry {
        cairo_surface_t* surface = nullptr;
        std::uintmax_t size = 0;
        std::int64_t changed = 0;
    };
    std::string mBaseUrl;
    std::map<std::string, Entry> mImages;
};

// Reads a picture file into a premultiplied ARGB surface; null (and a log line) when it cannot be read.
cairo_surface_t* readImageSurface(const std::string& path);

} // namespace zemora
