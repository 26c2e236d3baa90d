#pragma once
// Documents as GUI textures. Each user of documents (lesson notes, results, question review) starts the
// renderer, renders its documents and stops it again; the textures stay with the GUI. The renderer itself (its
// fonts and decoded pictures) is kept between uses, because loading the fonts costs more than rendering a page.
#include <string>

namespace CEGUI {
class Texture;
class Window;
}

namespace zemora {

class DocumentText;

// `text` translates the documents' texts and must outlive the renderer (until releaseDocumentRenderer). A renderer
// kept for the same `text` is used again.
void startDocumentRenderer(DocumentText& text);
// Ends this use; the renderer is kept for the next.
void stopDocumentRenderer();
// Makes the renderer for `text` now (its fonts loaded), so the first document shown later does not wait for it.
void prepareDocumentRenderer(DocumentText& text);
// Destroys the kept renderer; called before the DocumentText it was made with goes away.
void releaseDocumentRenderer();

// The document (its text when it begins with "<rml>", else the path of its file) rendered `width` pixels wide
// and at most `height` high into the GUI texture `textureName` (replacing the picture of an existing texture of
// that name). Null, with a log line, when the renderer is not started, the document cannot be shown or the GUI
// cannot take the texture.
CEGUI::Texture* renderDocument(const std::string& document, const std::string& textureName, int width, int height,
                               const std::string& baseUrl, bool translate);

// The document rendered as above and shown at its own size as the "Image" of `window` through a GUI image of the
// texture's name. False (the window's image cleared) when it cannot be shown.
bool showDocument(CEGUI::Window* window, const std::string& document, const std::string& textureName, int width,
                  int height, const std::string& baseUrl, bool translate);

} // namespace zemora
