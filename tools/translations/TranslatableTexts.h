// Every text an installation shows that goes through the translation table: the window texts and tooltips of the
// GUI layout, and what the lessons, their courses and scopes put on screen. Texts are collected as written; the
// lookup decides which part of each is the key.
#pragma once

#include <string>
#include <vector>

namespace zemora {

struct TranslatableText {
    std::string text;
    std::string origin;  // the file it came from, for the report
};

// "Text" and "Tooltip" properties of every window in a CEGUI layout, except windows whose "DeveloperText" user
// string is "true". A layout that cannot be read yields nothing and a line in `problems`.
std::vector<TranslatableText> layoutTexts(const std::string& layoutPath, std::vector<std::string>& problems);

// Texts of every listed lesson of an installation root (the folder holding "media" and "tutorials"), read through
// the simulator's own loaders: course and lesson folder names, course names and descriptions, lesson descriptions
// and blind-test instructions, goals, questions, answers and notes, points of interest, labels, entry points,
// scoring components, attributions and the names and descriptions of the lessons' scopes.
std::vector<TranslatableText> lessonTexts(const std::string& installationRoot, std::vector<std::string>& problems);

}  // namespace zemora
