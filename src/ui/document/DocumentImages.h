#pragma once
// The pictures of one document, read once by path relative to the document's base URL (any format the image library
// reads) and kept as cairo surfaces for drawing. A picture that cannot be read is logged once and stays empty.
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

    static std::string resolve(const std::string& src, const std::string& baseUrl);

private:
    std::string mBaseUrl;
    std::map<std::string, cairo_surface_t*> mImages;
};

// Reads a picture file into a premultiplied ARGB surface; null (and a log line) when it cannot be read.
cairo_surface_t* readImageSurface(const std::string& path);

} // namespace zemora
