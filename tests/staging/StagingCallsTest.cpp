// The program's layer over csdllvb: binding by name at the first call, a
// missing library or function named, the recording fake, the version read.
#include "StagingCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace staging;

namespace {

// Keeps the text before the first NUL, because a buffer filled by a call still has its full size
// afterwards.
QByteArray Cut(const QByteArray &buffer) { return QByteArray(buffer.constData()); }

TEST(BoundLibrary, CallsTheBuiltLibraryByName)
{
    BoundLibrary lib(TAVRIN_APP_DIR);
    QByteArray version(15, '\0');
    // No length is passed: the size of the array is the buffer length, so it must be sized before
    // the call.
    EXPECT_EQ(lib.get_version(version), 0);
    EXPECT_EQ(Cut(version), "020550");
    EXPECT_EQ(lib.get_schema_number("C504", "8500"), 106);
    EXPECT_EQ(lib.get_number_of_rows(106, 2), 46);
    QByteArray code("99"), display(25, '\0');
    EXPECT_EQ(lib.get_display_code(1, code, display), 0);
    EXPECT_EQ(Cut(display), "TX");

    QByteArray card(CardSize, '\0');
    // Overwrites the first nine bytes and leaves the card at its full size.
    card.replace(0, 9, "8500C504 ");
    lib.calculate(card);
    EXPECT_FALSE(Cut(card.mid(204)).isEmpty()) << "a card without codes is answered with a message";
    // A card below CardSize must be refused with an exception, since the C function gets a bare
    // pointer and cannot see the size.
    QByteArray shortCard(100, '\0');
    EXPECT_THROW(lib.calculate(shortCard), std::invalid_argument);
}

using Call = std::function<void(Calls &)>;
// Pairs each exported name with a call that reaches it. The names are searched for in error
// messages below, so they must match the exports letter for letter; a new call needs a row here to
// be covered.
const std::pair<const char *, Call> EveryCall[] = {
    {"CStage_VB_get_schema_number", [](Calls &c) { c.get_schema_number("C504", "8500"); }},
    {"CStage_VB_get_number_of_rows", [](Calls &c) { c.get_number_of_rows(106, 2); }},
    {"CStage_VB_get_table_pattern", [](Calls &c) { QByteArray b(20, 0); c.get_table_pattern(106, 2, b); }},
    {"CStage_VB_get_table_title", [](Calls &c) { QByteArray b(50, 0); c.get_table_title(106, 2, b); }},
    {"CStage_VB_get_table_subtitle", [](Calls &c) { QByteArray b(50, 0); c.get_table_subtitle(106, 2, b); }},
    {"CStage_VB_get_description_string", [](Calls &c) { QByteArray b(5000, 0); c.get_description_string(106, 2, 1, b); }},
    {"CStage_VB_get_code_string", [](Calls &c) { QByteArray b(20, 0); c.get_code_string(106, 2, 1, 1, b); }},
    {"CStage_VB_get_number_of_notes", [](Calls &c) { c.get_number_of_notes(106, 2); }},
    {"CStage_VB_get_number_of_footnotes", [](Calls &c) { c.get_number_of_footnotes(106, 2); }},
    {"CStage_VB_get_table_note", [](Calls &c) { QByteArray b(500, 0); c.get_table_note(106, 2, 1, b); }},
    {"CStage_VB_get_table_footnote", [](Calls &c) { QByteArray b(500, 0); c.get_table_footnote(106, 2, 1, b); }},
    {"CStage_VB_calculate", [](Calls &c) { QByteArray b(CardSize, 0); c.calculate(b); }},
    {"CStage_VB_get_version", [](Calls &c) { QByteArray b(15, 0); c.get_version(b); }},
    {"CStage_VB_get_display_code", [](Calls &c) { QByteArray code("99"), b(25, 0); c.get_display_code(1, code, b); }},
};

// Returns the message of the unavailable error, or an empty text if the call went through, in
// which case the searches below fail. Other exceptions pass on and fail the test.
std::string Failure(const Call &call, Calls &calls)
{
    try {
        call(calls);
    } catch (const StagingUnavailable &e) {
        return e.what();
    }
    return {};
}

TEST(BoundLibrary, NoLibraryFileIsReportedByNameByEveryCall)
{
    QTemporaryDir empty;
    // One object takes all the calls, so the failed load has to be reported again by later calls
    // and not only by the first.
    BoundLibrary lib(empty.path());
    for (const auto &[name, call] : EveryCall) {
        const std::string what = Failure(call, lib);
        EXPECT_NE(what.find("csdllvb"), std::string::npos) << name << ": " << what;
    }
}

TEST(BoundLibrary, AMissingFunctionIsReportedByItsName)
{
    // Another library under csdllvb's name: it loads, and has none of the calls.
    QTemporaryDir dir;
    // The copy must succeed, or the test would only repeat the case of the missing file.
    ASSERT_TRUE(QFile::copy(QDir(TAVRIN_APP_DIR).filePath("libvetra32.so"), QDir(dir.path()).filePath("libcsdllvb.so")));
    BoundLibrary lib(dir.path());
    for (const auto &[name, call] : EveryCall) {
        const std::string what = Failure(call, lib);
        EXPECT_NE(what.find(name), std::string::npos) << name << ": " << what;
    }
}

TEST(RecordingCalls, RecordsEachCallAndKeepsTheBufferRule)
{
    RecordingCalls fake;
    fake.texts["CStage_VB_get_table_title"] = "A title longer than the buffer";
    fake.results["CStage_VB_get_table_title"] = 3;
    QByteArray title(8, '\x7f');
    EXPECT_EQ(fake.get_table_title(106, 2, title), 3);
    // Eight bytes hold seven characters and the NUL, so the fake cuts its text as the real library
    // does.
    EXPECT_EQ(title, QByteArray("A title", 7) + '\0');
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].name, "CStage_VB_get_table_title");
    // The recorded numbers are the schema, the table and, last, the buffer length.
    EXPECT_EQ(fake.calls[0].numbers, (QList<int32_t>{106, 2, 8}));
}

TEST(ReadVersion, ComesFromTheInstalledCalls)
{
    RecordingCalls fake;
    fake.texts["CStage_VB_get_version"] = "020550";
    // The installed pointer refers to a local object, so it is taken back before the checks, where
    // a failed ASSERT would leave the test early.
    InstallStagingCalls(&fake);
    const QByteArray version = ReadVersion(10);
    InstallStagingCalls(nullptr);
    // The size is given because the text contains NULs: six characters are padded to the ten bytes
    // asked for.
    EXPECT_EQ(version, QByteArray("020550\0\0\0\0", 10));
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].numbers, (QList<int32_t>{10}));
}

}  // namespace
