#pragma once
// The lesson pop-over: the lesson's title, its two notes documents, the expert attribution and the option to
// practise without goals; the pickers below the notes are CeguiSavedPickers'.
#include <string>

namespace zemora {

class CeguiMenuDialogs;
class DocumentText;

class CeguiLessonPopOver {
public:
    // `text` translates the notes.
    CeguiLessonPopOver(CeguiMenuDialogs& dialogs, DocumentText& text) : mDialogs(dialogs), mText(text) {}

    // Shows the lesson of `lessonFolder`; the option only for freestyle lessons.
    void open(const std::string& lessonFolder, int lessonKind);
    void close();
    bool isOpen() const;
    bool goalsDisabled() const;

private:
    void showNotes(const std::string& lessonFolder);
    void showAttribution(const std::string& lessonFolder);

    CeguiMenuDialogs& mDialogs;
    DocumentText& mText;
};

} // namespace zemora
