#pragma once
// The on-screen report table without the GUI library: one column per field with its heading, fixed width and the
// values of all rows as lines, and the lines that get a play button for their recording.
#include "records/SessionDataFormat.h"

#include <string>
#include <vector>

namespace zemora {

struct TableColumn {
    std::string heading;
    int x = 0;         // left edge in pixels
    int width = 0;     // the column's width
    int cellWidth = 0; // the text cell's width (components leave a gap of 5 pixels)
    std::vector<std::string> lines;
};

struct TablePlayButton {
    int line = 0; // the row's line, 0 for the first row
    std::string recording;
    int userId = 0;
    std::string userName;
    bool userArchived = false;
};

// A scored row's button that shows its trainee's scores over all their sessions of its lesson.
struct TableCurveButton {
    int line = 0;
    int userId = 0;
    std::string tutorialId;
    std::string userName;
    std::string lessonName;
};

struct SessionDataTable {
    std::vector<TableColumn> columns; // the row number first
    int recordingColumn = 0;          // index of the "Recording" column
    int scoreColumn = 0;              // index of the "Score" column
    int width = 0;                    // all columns together
    std::vector<TablePlayButton> playButtons;
    std::vector<TableCurveButton> curveButtons;
};

SessionDataTable buildSessionDataTable(const std::vector<SessionDataRow>& rows, bool perUser, bool withComponents,
                                       const TextTranslator& translate = {});

} // namespace zemora
