// The lesson pop-over's pickers without the GUI, on fixture folders: which snapshots, X-rays and recordings are
// offered and in what order, damaged files logged and left out, the arrows' stepping and dimming, the unknown
// picker, the film strip seeing a recording saved after the pop-over opened, and the enlarged image's stepping.
#include "assessment/MetricsManager.h"
#include "assessment/RecordingFile.h"
#include "platform/LogCapture.h"
#include "ui/menus/SavedImages.h"
#include "ui/menus/SavedPickers.h"
#include "ui/menus/SavedRecordings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// A 1 x 1 RGB PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
    0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class Folder {
public:
    Folder()
    {
        // The process id and a counter shared by every Folder give each instance its own name, so
        // the three Folders of one LessonFixture, and test processes running side by side, never
        // share files.
        mPath = fs::temp_directory_path() /
                ("zemora_pickers_" + std::to_string(::getpid()) + "_" + std::to_string(sCount++));
        // A folder left over under the same name is cleared first, so every test starts from an
        // empty folder.
        fs::remove_all(mPath);
        fs::create_directories(mPath);
    }
    // The folder is removed with everything written into it, including subfolders such as
    // "thumbs".
    ~Folder() { fs::remove_all(mPath); }
    std::string path() const { return mPath.string(); }
    std::string file(const std::string& name) const { return (mPath / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Parent folders are made first, so a name such as "thumbs/x.png" can be written in one
        // call.
        fs::create_directories((mPath / name).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the test reads it.
        std::ofstream(mPath / name, std::ios::binary) << bytes;
    }
    // The whole kPng table is written, which the "good.png" row below shows the picture check
    // accepts.
    void png(const std::string& name) const { write(name, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)); }

private:
    static inline int sCount = 0;
    fs::path mPath;
};

// Keeps only the file names, so expectations need not repeat the temporary folder's path.
std::vector<std::string> names(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    for (const std::string& p : paths)
        out.push_back(fs::path(p).filename().string());
    return out;
}

// The ten-byte photo.jpg is expected to be readable, so the check goes by a file's first bytes
// rather than by decoding the whole picture; a PNG cut to 12 bytes, a zeroed width, words, an
// empty file and a missing file are all refused.
TEST(SavedImages, PictureHeadersTellReadableFilesFromDamagedOnes)
{
    Folder folder;
    folder.png("good.png");
    folder.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    folder.write("text.png", "not a picture at all, only words");
    folder.write("cut.png", std::string(reinterpret_cast<const char*>(kPng), 12));
    std::string empty(reinterpret_cast<const char*>(kPng), sizeof kPng);
    empty[19] = 0; // width 0
    folder.write("nowidth.png", empty);
    folder.write("zero.png", "");
    struct Row {
        const char* file;
        bool readable;
    };
    // SCOPED_TRACE adds the file's name to any failure inside the loop.
    for (const Row& r : {Row{"good.png", true}, Row{"photo.jpg", true}, Row{"text.png", false}, Row{"cut.png", false},
                         Row{"nowidth.png", false}, Row{"zero.png", false}, Row{"missing.png", false}}) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(looksLikePicture(folder.file(r.file)), r.readable);
    }
}

TEST(SavedImages, SnapshotsNewestFirstWithoutThumbsOrDamagedFiles)
{
    EXPECT_TRUE(listSnapshots("").empty()) << "no user: no folder";
    EXPECT_TRUE(listSnapshots("/nonexistent/zemora/snapshots").empty());
    Folder folder;
    EXPECT_TRUE(listSnapshots(folder.path()).empty()) << "an empty folder";

    // Thirty snapshots over two days, their thumbnails, a note, and one damaged picture.
    std::vector<std::string> expected;
    // Day is 12 + i / 15 and seconds are i % 15 * 3: i = 16 gives
    // "261213-101503-001-lesson.a.png". Names rise with i, so inserting each at the front makes
    // expected the newest-first order; the copies under thumbs/ must not appear in it.
    for (int i = 0; i < 30; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2612%02d-1015%02d-001-lesson.a.png", 12 + i / 15, i % 15 * 3);
        folder.png(name);
        folder.png(std::string("thumbs/") + name);
        expected.insert(expected.begin(), name);
    }
    folder.write("notes.txt", "hello");
    // This damaged name would sort newest of all (day 14), so its absence from the expected list
    // shows damaged files are left out, not just put at the end.
    folder.write("261214-235959-002-lesson.a.png", "damaged");
    // The capture starts before listing so it catches the warning about the damaged file.
    LogCapture log;
    EXPECT_EQ(names(listSnapshots(folder.path())), expected);
    EXPECT_TRUE(log.contains("261214-235959-002-lesson.a.png\" is not a readable picture"));
}

TEST(SavedImages, XRaysByTheirNumber)
{
    Folder lesson;
    EXPECT_TRUE(listXRays(lesson.path()).empty());
    // Of these, only image-1.png and image-2.jpg are listed: no number, no "image-" start, or a
    // .txt extension keep a file out.
    for (const char* name : {"image-10.png", "image-2.jpg", "image-1.png", "image-x.png", "image-.png", "thumb.png",
                             "image-3.txt", "myimage-4.png"})
        lesson.png(name);
    lesson.write("image-5.png", "broken");
    LogCapture log;
    // Sorted by number, so image-10 comes after image-2, not before it as text order would put it.
    EXPECT_EQ(names(listXRays(lesson.path())), (std::vector<std::string>{"image-1.png", "image-2.jpg", "image-10.png"}));
    EXPECT_TRUE(log.contains("image-5.png\" is not a readable picture"));
    EXPECT_TRUE(listXRays("/nonexistent/lesson").empty());
}

// A recording file as the session writes it.
void writeRecording(const Folder& folder, const std::string& name, const std::string& lessonId,
                    const std::string& user, const std::string& start, int lengthMs = 1500)
{
    // Only the fields the listing filters on (lesson id, user), sorts on (start text) and reports
    // (length) vary between calls.
    RecordingData data;
    data.info.startTimeText = start;
    data.info.userName = user;
    data.info.lessonId = lessonId;
    data.info.lessonFolder = "01_Orientation";
    data.info.courseFolder = "Bronchoscopy";
    data.info.version = currentRecordingVersion();
    // Milliseconds become microseconds: 61000 ms is stored as 61,000,000 and read back as lengthMs
    // 61000 below.
    data.lastFrameMicros = std::int64_t(lengthMs) * 1000;
    MetricsManager metrics;
    folder.write(name, serializeRecording(data, metrics));
}

TEST(SavedRecordings, TheLessonsRecordingsOfTheUserNewestFirst)
{
    Folder sessions;
    writeRecording(sessions, "2026-12-13 10:00:00.sn2", "lab.orientation", "Ann", "2026-12-13 10:00:00", 61000);
    writeRecording(sessions, "2026-12-13 11:00:00.sn2", "lab.orientation", "Ann", "2026-12-13 11:00:00");
    // The file name plays no part in the order: this renamed file is listed last because its start
    // time is the oldest.
    writeRecording(sessions, "renamed by Ann.sn2", "lab.orientation", "Ann", "2026-12-12 09:30:00");
    writeRecording(sessions, "2026-12-13 12:00:00.sn2", "lab.sedation", "Ann", "2026-12-13 12:00:00");
    writeRecording(sessions, "2026-12-13 13:00:00.sn2", "lab.orientation", "Bob", "2026-12-13 13:00:00");
    // Three unreadable recordings and a PNG share the folder; the three .sn2 files are each
    // expected to be logged as not offered.
    sessions.write("truncated.sn2", std::string("\x04\x06\x01\x40\x00\x00\x00" "2026", 11));
    sessions.write("garbage.sn2", "this is not a recording");
    sessions.write("older version.sn2", std::string("\x03\x00", 2));
    sessions.png("2026-12-13 14:00:00.png");

    struct Row {
        const char* rule;
        const char* lessonId;
        const char* user;
        bool anyUser;
        std::vector<std::string> starts;
    };
    // The guest row passes anyUser and so also sees Bob's 13:00 recording; an empty lesson id
    // lists nothing even with anyUser.
    const Row rows[] = {
        {"Ann's of the lesson, newest first", "lab.orientation", "Ann", false,
         {"2026-12-13 11:00:00", "2026-12-13 10:00:00", "2026-12-12 09:30:00"}},
        {"the guest sees everyone's", "lab.orientation", "Guest User", true,
         {"2026-12-13 13:00:00", "2026-12-13 11:00:00", "2026-12-13 10:00:00", "2026-12-12 09:30:00"}},
        {"another lesson", "lab.sedation", "Ann", false, {"2026-12-13 12:00:00"}},
        {"a user without recordings", "lab.orientation", "Cid", false, {}},
        {"no lesson id matches nothing", "", "Ann", true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        std::vector<std::string> starts;
        for (const SavedRecording& s : listRecordings(sessions.path(), r.lessonId, r.user, r.anyUser))
            starts.push_back(s.startTimeText);
        EXPECT_EQ(starts, r.starts);
    }
    // Captured before listing again, so the log holds the lines about the three damaged
    // recordings.
    LogCapture log;
    const std::vector<SavedRecording> ann = listRecordings(sessions.path(), "lab.orientation", "Ann", false);
    ASSERT_EQ(ann.size(), 3u);
    EXPECT_EQ(ann[1].path, sessions.file("2026-12-13 10:00:00.sn2"));
    EXPECT_EQ(ann[1].lengthMs, 61000);
    for (const char* bad : {"truncated.sn2", "garbage.sn2", "older version.sn2"})
        EXPECT_TRUE(log.contains(std::string(bad) + "\" is not offered")) << bad;
    EXPECT_TRUE(listRecordings("/nonexistent/sessions", "lab.orientation", "Ann", false).empty());
}

// An arrow's alpha is 1.0 where it can still move and 0.1 where it is dimmed; with 0 or 1 items
// both are dimmed. Steps stop at the ends: 5 items, at 3, one forward gives 4 and dims next.
TEST(PickerIndex, StepsStayWithinTheItemsAndTheArrowsFadeAtTheEnds)
{
    struct Row {
        const char* rule;
        int count, start, delta;
        int index;
        float previousAlpha, nextAlpha;
    };
    const Row rows[] = {
        {"no items", 0, 0, 1, 0, 0.1f, 0.1f},
        {"one item", 1, 0, 1, 0, 0.1f, 0.1f},
        {"forward into the middle", 5, 0, 1, 1, 1.0f, 1.0f},
        {"forward to the last", 5, 3, 1, 4, 1.0f, 0.1f},
        {"not past the last", 5, 4, 1, 4, 1.0f, 0.1f},
        {"not before the first", 5, 0, -1, 0, 0.1f, 1.0f},
        {"back to the first", 5, 1, -1, 0, 0.1f, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        PickerIndex p;
        p.setCount(r.count);
        // The starting index is reached by single forward steps from 0.
        for (int i = 0; i < r.start; ++i)
            p.step(1);
        p.step(r.delta);
        EXPECT_EQ(p.index(), r.index);
        EXPECT_FLOAT_EQ(p.previousAlpha(), r.previousAlpha);
        EXPECT_FLOAT_EQ(p.nextAlpha(), r.nextAlpha);
    }
    // Fewer items than before (a snapshot deleted): the index comes back within them.
    PickerIndex p;
    p.setCount(6);
    p.step(5);
    // Index 5 with 3 items is brought back to 2, the last; with no items it becomes 0.
    p.setCount(3);
    EXPECT_EQ(p.index(), 2);
    p.setCount(0);
    EXPECT_EQ(p.index(), 0);
}

// Three separate folders, one per source, so each picker can be filled or left empty on its own.
struct LessonFixture {
    Folder lesson, snapshots, sessions;
    PickerSources sources() const
    {
        PickerSources s;
        s.lessonFolder = lesson.path();
        s.lessonId = "lab.orientation";
        s.snapshotsFolder = snapshots.path();
        s.sessionsFolder = sessions.path();
        s.userName = "Ann";
        return s;
    }
};

TEST(SavedPickers, PickersStepTheirOwnItemsAndTheFilmStripSeesNewRecordings)
{
    LessonFixture f;
    f.lesson.png("image-1.png");
    f.lesson.png("image-2.png");
    f.snapshots.png("261213-100000-001-lab.orientation.png");
    f.snapshots.png("261213-110000-001-lab.orientation.png");
    writeRecording(f.sessions, "a.sn2", "lab.orientation", "Ann", "2026-12-13 10:00:00");

    SavedPickers pickers;
    pickers.refresh(f.sources());
    // With X-rays on offer the recordings and snapshots pickers sit at 0.333 and 0.666; the next
    // test shows 0.167 and 0.5 when there are none.
    EXPECT_FLOAT_EQ(pickers.recordingsX(), 0.333f);
    EXPECT_FLOAT_EQ(pickers.snapshotsX(), 0.666f);
    EXPECT_EQ(fs::path(pickers.selectedXRay()).filename(), "image-1.png");
    // The 11:00 snapshot is the newest, so it is selected first.
    EXPECT_EQ(fs::path(pickers.selectedSnapshot()).filename(), "261213-110000-001-lab.orientation.png");
    ASSERT_NE(pickers.selectedRecording(), nullptr);
    EXPECT_EQ(pickers.selectedRecording()->startTimeText, "2026-12-13 10:00:00");

    EXPECT_TRUE(pickers.step("XRays", 1));
    EXPECT_EQ(fs::path(pickers.selectedXRay()).filename(), "image-2.png");
    EXPECT_EQ(pickers.snapshotIndex().index(), 0) << "one picker's arrow leaves the others";
    EXPECT_TRUE(pickers.step("Snapshots", 1));
    EXPECT_EQ(fs::path(pickers.selectedSnapshot()).filename(), "261213-100000-001-lab.orientation.png");

    // A session saved after the pop-over opened: the recordings picker lists again when stepped.
    writeRecording(f.sessions, "b.sn2", "lab.orientation", "Ann", "2026-12-13 12:00:00");
    // Stepping lists again: the new 12:00 recording goes first, and one step forward from index 0
    // lands on the 10:00 one.
    EXPECT_TRUE(pickers.step("Recordings", 1));
    ASSERT_EQ(pickers.recordings().size(), 2u);
    EXPECT_EQ(pickers.selectedRecording()->startTimeText, "2026-12-13 10:00:00");

    LogCapture log;
    // A picker name not handled returns false and is logged.
    EXPECT_FALSE(pickers.step("Pictures", 1));
    EXPECT_TRUE(log.contains("Unknown picker Pictures"));

    // A new lesson chosen: every picker starts again at its first item.
    pickers.resetSelection();
    pickers.refresh(f.sources());
    EXPECT_EQ(pickers.xrayIndex().index(), 0);
    EXPECT_EQ(pickers.snapshotIndex().index(), 0);
    EXPECT_EQ(pickers.selectedRecording()->startTimeText, "2026-12-13 12:00:00");
}

// All three fixture folders are left empty here.
TEST(SavedPickers, WithoutXRaysTheOtherPickersMoveLeftAndEmptyPickersSelectNothing)
{
    LessonFixture f;
    SavedPickers pickers;
    pickers.refresh(f.sources());
    EXPECT_FLOAT_EQ(pickers.recordingsX(), 0.167f);
    EXPECT_FLOAT_EQ(pickers.snapshotsX(), 0.5f);
    EXPECT_EQ(pickers.selectedXRay(), "");
    EXPECT_EQ(pickers.selectedSnapshot(), "");
    EXPECT_EQ(pickers.selectedRecording(), nullptr);
    // Stepping an empty picker is still accepted, but nothing becomes selected.
    EXPECT_TRUE(pickers.step("Recordings", 1));
    EXPECT_EQ(pickers.selectedRecording(), nullptr);
    // Enlarging needs an item; the mode stays None when the picker is empty.
    EXPECT_FALSE(pickers.showImage(ImageMode::Snapshot)) << "no snapshot to enlarge";
    EXPECT_EQ(pickers.imageMode(), ImageMode::None);
}

TEST(SavedPickers, TheEnlargedImageStepsThePickerItCameFrom)
{
    LessonFixture f;
    for (const char* name : {"image-1.png", "image-2.png", "image-3.png"})
        f.lesson.png(name);
    f.snapshots.png("261213-100000-001-lab.orientation.png");
    SavedPickers pickers;
    pickers.refresh(f.sources());

    // The enlarged image opens at the X-ray picker's current item, here the first.
    ASSERT_TRUE(pickers.showImage(ImageMode::XRay));
    EXPECT_TRUE(pickers.shownIndex()->atFirst());
    pickers.stepImage(1);
    pickers.stepImage(1);
    // The third step stops at the last of three images; the enlarged image's steps move xrayIndex
    // itself, which the next lines check.
    pickers.stepImage(1);
    EXPECT_EQ(fs::path(pickers.shownImage()).filename(), "image-3.png");
    EXPECT_TRUE(pickers.shownIndex()->atLast());
    EXPECT_EQ(pickers.xrayIndex().index(), 2) << "back in the pop-over the picker shows the last image enlarged";
    EXPECT_EQ(pickers.snapshotIndex().index(), 0);

    ASSERT_TRUE(pickers.showImage(ImageMode::Snapshot));
    // With one snapshot the index is first and last at once, so a step back keeps it.
    pickers.stepImage(-1);
    EXPECT_EQ(fs::path(pickers.shownImage()).filename(), "261213-100000-001-lab.orientation.png");
    EXPECT_TRUE(pickers.shownIndex()->atFirst() && pickers.shownIndex()->atLast());
    // Closing clears both the shown image and the index it was stepping.
    pickers.closeImage();
    EXPECT_EQ(pickers.shownImage(), "");
    EXPECT_EQ(pickers.shownIndex(), nullptr);
}

} // namespace
} // namespace zemora
